/*
 * Checks how WAV and Ogg Vorbis bytes turn into float samples, and what the error text says when
 * they can't. Most WAV input is built in memory and decoded straight through FromWavBytes, while
 * the tests of LoadFile write real files into a scratch folder. Failures arrive as
 * std::runtime_error, with a message that starts with the given name or path, a colon and a space.
 * The Ogg test needs the sox command line tool and skips itself where sox can't produce a file.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "AudioTestClips.h"

using audiotest::Wav;
using engine::AudioClip;

namespace {

// Copies each float's bit pattern into an integer with memcpy, since reading it through a cast
// pointer would break C++ aliasing rules. 0.25f, for example, goes in as the word 0x3E800000.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<uint8_t> b;
    for (float v : values) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        audiotest::PutU32(b, u);
    }
    return b;
}

// Returns the decoder's message, or a marker when nothing was thrown. The marker lacks the file
// name prefix, so the caller's prefix check fails if bad bytes are accepted.
std::string ErrorOf(const std::vector<uint8_t>& bytes, const std::string& name) {
    try {
        AudioClip::FromWavBytes(bytes, name);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

// Gives each test an empty folder and removes it afterwards. The process id in its name keeps test
// processes that run side by side out of each other's files.
class AudioClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::path(::testing::TempDir()) / ("ironlane_audio_clip_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = (dir_ / name).string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }
    std::filesystem::path dir_;
};

}  // namespace

TEST(AudioClip, DecodesEveryWavSampleFormat) {
    struct Case {
        const char* what;
        uint16_t tag;
        int bits;
        std::vector<uint8_t> data;
        std::vector<float> expected;
    };
    // Samples are little-endian. 8-bit data is unsigned around 128, so 0 gives (0 - 128) / 128 =
    // -1; wider PCM is signed, so 0x4000 gives 16384 / 32768 = 0.5. The divisors are powers of
    // two, which lets the results be compared exactly. Float data passes through unclamped, as 1.5
    // shows.
    const Case cases[] = {
        {"8-bit", 1, 8, {0, 128, 255}, {-1.0f, 0.0f, 127 / 128.0f}},
        {"16-bit", 1, 16, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40}, {-1.0f, 32767 / 32768.0f, 0.5f}},
        {"24-bit",
         1,
         24,
         {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0xC0},
         {-1.0f, 8388607 / 8388608.0f, -0.5f}},
        {"32-bit PCM", 1, 32, {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80}, {0.5f, -1.0f}},
        {"32-bit float", 3, 32, FloatBytes({0.25f, -0.75f, 1.5f}), {0.25f, -0.75f, 1.5f}},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::FromWavBytes(Wav(c.tag, 1, 22050, c.bits, c.data), "t.wav");
        EXPECT_EQ(clip->channels(), 1) << c.what;
        EXPECT_EQ(clip->sampleRate(), 22050) << c.what;
        EXPECT_EQ(clip->samples(), c.expected) << c.what;
    }
}

TEST(AudioClip, ReadsStereoSkipsOtherChunksAndTakesExtensibleFormat) {
    // Two stereo frames of 16-bit: (L, R) = (0.5, -0.5), (0.25, 0).
    std::vector<uint8_t> data = {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20, 0x00, 0x00};
    std::vector<uint8_t> wav = Wav(1, 2, 48000, 16, data);
    // An odd-sized chunk before fmt, padded to an even length.
    const std::vector<uint8_t> junk = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 12 is just past "RIFF", the size and "WAVE", where the first chunk starts. The chunk
    // declares 3 bytes but takes 4, so a reader that skipped only 3 would miss the fmt tag by one
    // byte.
    wav.insert(wav.begin() + 12, junk.begin(), junk.end());
    auto clip = AudioClip::FromWavBytes(wav, "stereo.wav");
    ASSERT_EQ(clip->channels(), 2);
    ASSERT_EQ(clip->frames(), 2);
    EXPECT_EQ(clip->Sample(0, 0), 0.5f);
    EXPECT_EQ(clip->Sample(0, 1), -0.5f);
    EXPECT_EQ(clip->Sample(1, 0), 0.25f);
    // Length counts frames, not samples: four samples in two channels last 2 / 48000 s.
    EXPECT_DOUBLE_EQ(clip->length(), 2 / 48000.0);

    // WAVE_FORMAT_EXTENSIBLE: a 40-byte fmt whose sub-format names float.
    std::vector<uint8_t> ext = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                                'V', 'E', 'f', 'm', 't', ' ', 40, 0, 0,   0};
    // The RIFF size above stays 0, so decoding must work without it.
    audiotest::PutU16(ext, 0xFFFE);
    audiotest::PutU16(ext, 1);
    audiotest::PutU32(ext, 44100);
    audiotest::PutU32(ext, 44100 * 4);
    audiotest::PutU16(ext, 4);
    audiotest::PutU16(ext, 32);
    // Size of the extension: 2 bytes of valid bits, 4 of channel mask and 16 of GUID. With the 18
    // bytes up to and including this field, that makes the declared 40.
    audiotest::PutU16(ext, 22);
    audiotest::PutU16(ext, 32);
    audiotest::PutU32(ext, 4);
    audiotest::PutU16(ext, 3);  // the GUID starts with the format tag
    // The tag took 2 of the GUID's 16 bytes; zeros fill the rest, so the tag alone has to identify
    // float.
    ext.resize(ext.size() + 14, 0);
    const char* dataTag = "data";
    ext.insert(ext.end(), dataTag, dataTag + 4);
    audiotest::PutU32(ext, 4);
    auto f = FloatBytes({-0.125f});
    ext.insert(ext.end(), f.begin(), f.end());
    auto clip2 = AudioClip::FromWavBytes(ext, "ext.wav");
    EXPECT_EQ(clip2->sampleRate(), 44100);
    EXPECT_EQ(clip2->samples(), std::vector<float>{-0.125f});
}

TEST(AudioClip, WavErrorsNameTheFileAndTheProblem) {
    std::vector<uint8_t> good = Wav(1, 1, 48000, 16, {0, 0});
    // 36 bytes are the 12-byte RIFF header and a whole fmt chunk, 8 bytes of chunk header and 16
    // of body, so the data chunk is cut off.
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    std::vector<uint8_t> noFmt = {'R', 'I', 'F', 'F', 0,   0, 0, 0, 'W', 'A', 'V',
                                  'E', 'd', 'a', 't', 'a', 2, 0, 0, 0,   0,   0};
    std::vector<uint8_t> shortFmt(good.begin(), good.begin() + 28);
    // Byte 16 is the low byte of the fmt size. Set to 8 it matches the bytes kept (12 + 8 + 8 =
    // 28), so the chunk is complete but too small.
    shortFmt[16] = 8;
    struct Case {
        std::vector<uint8_t> bytes;
        const char* fragment;
    };
    const Case cases[] = {
        {{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE file"},
        {{'R', 'I', 'F', 'F'}, "not a RIFF/WAVE file"},
        {noFmt, "no fmt chunk"},
        {noData, "no data chunk"},
        {shortFmt, "fmt chunk is too short"},
        {Wav(1, 1, 48000, 12, {0, 0}), "unsupported WAV sample format (format tag 1, 12 bits)"},
        {Wav(2, 1, 48000, 4, {0, 0}), "unsupported WAV sample format (format tag 2"},
        {Wav(3, 1, 48000, 64, std::vector<uint8_t>(8)), "expected 8/16/24/32-bit PCM or 32-bit float"},
        {Wav(1, 6, 48000, 16, std::vector<uint8_t>(12)), "6 channels"},
        {Wav(1, 1, 0, 16, {0, 0}), "sample rate is 0"},
    };
    for (const Case& c : cases) {
        const std::string msg = ErrorOf(c.bytes, "sounds/broken.wav");
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(msg.rfind("sounds/broken.wav: ", 0), 0u) << msg;
        EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;
    }
}

TEST_F(AudioClipFiles, LoadFilePicksTheDecoderByContentAndNamesThePathOnErrors) {
    const std::string wav = Write("beep.ogg", Wav(1, 1, 8000, 16, {0x00, 0x40}));  // a WAV despite the name
    EXPECT_EQ(AudioClip::LoadFile(wav)->samples(), std::vector<float>{0.5f});
    EXPECT_EQ(AudioClip::LoadFile(wav)->name(), wav);

    const std::string missing = (dir_ / "missing.wav").string();
    const std::string junk = Write("junk.wav", {'h', 'e', 'l', 'l', 'o'});
    // Starts with the Ogg page mark, so it is taken for Ogg and must fail in the decoder, while
    // the junk file matches neither format.
    const std::string badOgg = Write("bad.ogg", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8});
    for (const auto& [path, fragment] :
         {std::pair{missing, "cannot open"}, std::pair{junk, "not a WAV or Ogg"},
          std::pair{badOgg, "cannot decode Ogg Vorbis"}}) {
        try {
            AudioClip::LoadFile(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const std::runtime_error& e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg.rfind(path + ": ", 0), 0u) << msg;
            EXPECT_NE(msg.find(fragment), std::string::npos) << msg;
        }
    }
}

TEST_F(AudioClipFiles, DecodesOggVorbisMadeBySox) {
    const std::string ogg = (dir_ / "tone.ogg").string();
    const std::string cmd = "sox -q -n -r 44100 -c 2 '" + ogg + "' synth 0.5 sine 440 vol 0.5 2>/dev/null";
    if (std::system(cmd.c_str()) != 0 || !std::filesystem::exists(ogg))
        GTEST_SKIP() << "sox cannot write Ogg Vorbis";
    auto clip = AudioClip::LoadFile(ogg);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 44100);
    // Half a second at 44100 Hz is 22050 frames; 64 frames either way are allowed.
    EXPECT_NEAR(double(clip->frames()), 22050.0, 64.0);
    double sum = 0;
    for (float s : clip->samples()) sum += double(s) * s;
    // A sine of amplitude 0.5 has an RMS of 0.5 / √2, about 0.354. Vorbis is lossy, so the level
    // is compared and not single samples.
    EXPECT_NEAR(std::sqrt(sum / double(clip->samples().size())), 0.5 / std::sqrt(2.0), 0.02);
}
