// Damaged and hostile Ogg Vorbis files: each is refused with a message naming the file, or decodes
// to what it really holds, without a crash, a leak or a huge allocation. The fixtures: tone.ogg, a
// short mono tone, and a tone whose set-up header fails part-way (once leaked the decoder's tables).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

using engine::AudioClip;

namespace {

std::vector<uint8_t> Fixture(const std::string& name) {
    // The source tree is the assets folder's parent.
    const std::filesystem::path path = std::filesystem::path(IRONLANE_ASSETS_DIR).parent_path() / "tests" /
                                       "engine" / "audio" / "fixtures" / name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t GetU32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void SetU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Where the comment header's vendor length stands (after its "\x03vorbis").
size_t VendorLengthAt(const std::vector<uint8_t>& b) {
    const char tag[] = "\x03vorbis";
    auto it = std::search(b.begin(), b.end(), tag, tag + 7);
    return size_t(it - b.begin()) + 7;
}

// Ogg's page checksum (polynomial 0x04C11DB7, not reflected), over the page with its CRC zeroed.
void FixPageCrc(std::vector<uint8_t>& b, size_t page) {
    SetU32(b, page + 22, 0);
    uint32_t crc = 0;
    for (size_t i = page; i < b.size(); ++i) {
        crc ^= uint32_t(b[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    SetU32(b, page + 22, crc);
}

std::string ErrorOf(const std::vector<uint8_t>& bytes) {
    try {
        AudioClip::FromOggBytes(bytes, "bad.ogg");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(OggVorbisFiles, TheFixtureDecodes) {
    auto clip = AudioClip::FromOggBytes(Fixture("tone.ogg"), "tone.ogg");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_EQ(clip->frames(), 400);
}

TEST(OggVorbisFiles, CommentHeadersThatClaimMoreThanTheyHoldAreRefused) {
    const std::vector<uint8_t> tone = Fixture("tone.ogg");
    const size_t vendorAt = VendorLengthAt(tone);
    const size_t countAt = vendorAt + 4 + GetU32(tone, vendorAt);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        const char* message;
    };
    const Case cases[] = {
        // The decoder once sized its comment list by a count cut to 32 bits, then freed far past it.
        {"a comment count of 2^29 + 1", countAt, 0x20000001u, "claims more comments than it holds"},
        {"a vendor name of 4 GB", vendorAt, 0xFFFFFFF0u, "vendor name runs past its header"},
        {"a first comment of 4 GB", countAt + 4, 0xFFFFFFFFu, "comment runs past its header"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = tone;
        SetU32(bytes, c.at, c.value);
        const std::string error = ErrorOf(bytes);
        EXPECT_EQ(error.rfind("bad.ogg: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    // Cut short inside the comment header.
    EXPECT_NE(ErrorOf({tone.begin(), tone.begin() + long(vendorAt + 2)}).find("cut short"),
              std::string::npos);
}

TEST(OggVorbisFiles, ASetUpHeaderThatFailsPartWayIsRefusedWithoutALeak) {
    // The sanitizer build's leak check covers what the decoder took before it gave up.
    const std::string error = ErrorOf(Fixture("setup-fails-after-sparse-codebook.ogg"));
    EXPECT_EQ(error.rfind("bad.ogg: cannot decode Ogg Vorbis", 0), 0u) << error;
}

TEST(OggVorbisFiles, ALengthClaimedByTheLastPageIsNotTrusted) {
    // The last page claims 2^32 - 16 samples; the file holds 400.
    std::vector<uint8_t> bytes = Fixture("tone.ogg");
    const char tag[] = "OggS";
    const size_t last = size_t(std::find_end(bytes.begin(), bytes.end(), tag, tag + 4) - bytes.begin());
    SetU32(bytes, last + 6, 0xFFFFFFF0u);
    FixPageCrc(bytes, last);
    auto clip = AudioClip::FromOggBytes(bytes, "long.ogg");
    // Without the true end the decoder keeps the whole last block.
    EXPECT_LE(clip->frames(), 1024);
    EXPECT_LT(clip->samples().capacity(), size_t(1) << 28);
}
