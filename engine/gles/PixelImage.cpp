#include "engine/gles/PixelImage.h"

#include <png.h>
#include <stb_image.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace engine {
namespace {

uint32_t ReadBigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// stb_image makes room for a PNG chunk from the length its header claims, before it reads the
// chunk: a chunk that runs past the end of the file is refused here first. Empty if the chunks fit.
std::string PngChunksOverrun(const std::vector<uint8_t>& bytes) {
    size_t pos = 8;
    // Each chunk: its length, its type, the data, a CRC.
    while (bytes.size() - pos >= 8) {
        const size_t length = ReadBigEndian32(&bytes[pos]);
        std::string type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
        if (length + 4 > bytes.size() - pos - 8) {
            // Chunk types are four letters; anything else is not shown (the message goes to the log).
            for (char& c : type)
                if (!std::isalpha(static_cast<unsigned char>(c))) c = '?';
            return "its " + type + " chunk of " + std::to_string(length) +
                   " bytes runs past the end of the file";
        }
        if (type == "IEND") break;
        pos += 12 + length;
    }
    return {};
}

// The game's pictures are PNG files. stb_image would also decode PGM, PSD, GIF, HDR and more from
// the same call, and some of those readers overrun their buffers on damaged files, so nothing but a
// PNG reaches it.
bool HasPngSignature(const std::vector<uint8_t>& bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

}  // namespace

std::string PixelImage::Load(const std::string& path, PixelImage& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return "cannot load image " + path + ": cannot read the file";
    return Decode(bytes, path, out);
}

std::string PixelImage::Decode(const std::vector<uint8_t>& bytes, const std::string& name, PixelImage& out) {
    if (bytes.empty()) return "cannot load image " + name + ": the file is empty";
    if (bytes.size() > size_t(INT_MAX)) return "cannot load image " + name + ": the file is too large";
    if (!HasPngSignature(bytes)) return "cannot load image " + name + ": it is not a PNG file";
    if (std::string overrun = PngChunksOverrun(bytes); !overrun.empty())
        return "cannot load image " + name + ": " + overrun;
    int w = 0, h = 0, channels = 0;
    // The size in the header is checked first: a few bytes can claim a picture of gigabytes.
    if (stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) &&
        (w > kMaxSide || h > kMaxSide || int64_t(w) * h > kMaxPixels))
        return "cannot load image " + name + ": it is " + std::to_string(w) + "x" + std::to_string(h) +
               " pixels; at most " + std::to_string(kMaxSide) + " on a side and " +
               std::to_string(kMaxPixels) + " in all";
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data)
        return "cannot load image " + name + ": " +
               (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    // stb_image reads some damaged headers as a picture of no pixels: that is no picture either.
    if (w <= 0 || h <= 0) {
        stbi_image_free(data);
        return "cannot load image " + name + ": it has no pixels";
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return {};
}

std::string PixelImage::ReadSize(const std::string& path, int& width, int& height) {
    int channels = 0;
    if (!stbi_info(path.c_str(), &width, &height, &channels)) return "cannot read image size of " + path;
    return {};
}

std::string PixelImage::SavePng(const std::string& path, const PixelImage& image) {
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return "cannot save an empty image to " + path;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return "cannot write " + path + ": " + std::strerror(errno);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "libpng could not start writing " + path;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "libpng failed writing " + path;
    }
    png_init_io(png, file.get());
    // Screenshots are written often by tests; fast compression keeps that cheap.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&image.rgba[size_t(y) * size_t(image.width) * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

}  // namespace engine
