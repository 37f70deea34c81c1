// Picture files as the texture cache reads them: a sound file decodes; a damaged or hostile one is
// refused with a message before the decoder sets aside the memory its header claims.
#include "engine/gles/PixelImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "ScratchDir.h"

using engine::PixelImage;

namespace {

void PutBigEndian32(std::vector<uint8_t>& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(v >> shift));
}

// A chunk with a zero CRC (the decoder does not check it).
void Chunk(std::vector<uint8_t>& b, const char* type, const std::vector<uint8_t>& data, uint32_t length) {
    PutBigEndian32(b, length);
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    PutBigEndian32(b, 0);
}

// A PNG header of the given size, then the chunks the caller adds.
std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<uint8_t> PngStart(uint32_t width, uint32_t height) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    PutBigEndian32(ihdr, width);
    PutBigEndian32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    Chunk(b, "IHDR", ihdr, 13);
    return b;
}

// The zlib stream of one all-zero row of a 1x1 RGBA picture.
const std::vector<uint8_t> kOneRow = {0x78, 0x9C, 0x63, 0x60, 0x00, 0x02, 0x00, 0x00, 0x05, 0x00, 0x01};

std::string LoadError(const testsupport::ScratchDir& dir, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path file = dir / "picture.png";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    PixelImage image;
    return PixelImage::Load(file.string(), image);
}

}  // namespace

TEST(PixelImage, SavedPicturesLoadBackFromFileAndMemory) {
    testsupport::ScratchDir dir;
    PixelImage image;
    image.width = 3;
    image.height = 2;
    for (int i = 0; i < 6; ++i)
        image.rgba.insert(image.rgba.end(), {uint8_t(40 * i), 7, 200, uint8_t(255 - i)});
    const std::string file = (dir / "saved.png").string();
    ASSERT_EQ(PixelImage::SavePng(file, image), "");

    PixelImage loaded;
    ASSERT_EQ(PixelImage::Load(file, loaded), "");
    EXPECT_EQ(loaded.width, 3);
    EXPECT_EQ(loaded.height, 2);
    EXPECT_EQ(loaded.rgba, image.rgba);

    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    PixelImage decoded;
    ASSERT_EQ(PixelImage::Decode(bytes, "saved.png", decoded), "");
    EXPECT_EQ(decoded.rgba, image.rgba);
}

TEST(PixelImage, DamagedAndHostileFilesAreRefusedByName) {
    testsupport::ScratchDir dir;
    std::vector<uint8_t> truthful = PngStart(1, 1);
    Chunk(truthful, "IDAT", kOneRow, uint32_t(kOneRow.size()));
    Chunk(truthful, "IEND", {}, 0);
    ASSERT_EQ(LoadError(dir, truthful), "");

    // A data chunk that claims a gigabyte the file does not hold (the decoder made room for it).
    std::vector<uint8_t> overlong = PngStart(1, 1);
    Chunk(overlong, "IDAT", kOneRow, 0x40000000u);
    // A header that claims 16384 x 16384 pixels, then one row (the decoder made room for a gigabyte).
    std::vector<uint8_t> huge = PngStart(16384, 16384);
    Chunk(huge, "IDAT", kOneRow, uint32_t(kOneRow.size()));
    Chunk(huge, "IEND", {}, 0);
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {overlong, "IDAT chunk of 1073741824 bytes runs past the end of the file"},
        {huge, "16384x16384 pixels; at most 8192 on a side"},
        {{}, "the file is empty"},
        // A damaged PGM header the decoder read as a picture of 0 x 0 pixels, once reported as loaded.
        {{'P', '5', '@', 0x1D}, "it is not a PNG file"},
        // A 16-bit PGM whose rows the decoder converted past the end of its buffer.
        {Bytes("P52222\x0c"
               "2222\x0c"
               "2222\x0c"
               "222222\x0e"
               "222I22\x0e"
               "222;"),
         "it is not a PNG file"},
        {{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, "it is not a PNG file"},
    };
    for (const auto& [bytes, message] : cases) {
        const std::string error = LoadError(dir, bytes);
        EXPECT_NE(error.find((dir / "picture.png").string()), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    PixelImage image;
    EXPECT_NE(PixelImage::Decode(huge, "huge.png", image).find("huge.png"), std::string::npos);
    EXPECT_TRUE(image.empty());
}
