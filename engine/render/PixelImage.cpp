/*
 * Reads images into 8-bit RGBA pixels with stb_image and writes them as PNG with libpng. Each
 * function returns an empty string on success and a message on failure. Load reads the whole file
 * and passes its bytes to Decode, which leaves `out` untouched until decoding has succeeded.
 */
#include "engine/render/PixelImage.h"

#include <png.h>
#include <stb_image.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace engine {

std::string PixelImage::Load(const std::string& path, PixelImage& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened sets the fail bit without the eof bit and stops here; an empty
    // one goes on to Decode, which has its own message.
    if (!in && !in.eof()) return "cannot load image " + path + ": cannot read the file";
    return Decode(bytes, path, out);
}

std::string PixelImage::Decode(const std::vector<uint8_t>& bytes, const std::string& name, PixelImage& out) {
    if (bytes.empty()) return "cannot load image " + name + ": the file is empty";
    // stb_image takes the length as an int, so a larger size would not survive the cast.
    if (bytes.size() > size_t(INT_MAX)) return "cannot load image " + name + ": the file is too large";
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so a 3 × 2 image is always 24 bytes;
    // `channels` receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data)
        return "cannot load image " + name + ": " +
               (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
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
    // The rows below are read straight from the buffer, so it must hold every pixel: 10 × 4 needs
    // 160 bytes.
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return "cannot save an empty image to " + path;
    // The deleter closes the file on each return path below.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return "cannot write " + path + ": " + std::strerror(errno);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "libpng could not start writing " + path;
    }
    // libpng reports an error by jumping back here, so this must come before the first call that
    // writes. Both structs are created earlier and can be freed from this branch.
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
    // Each row starts at y · width · 4: with width 10, row 3 begins at byte 120.
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&image.rgba[size_t(y) * size_t(image.width) * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

}  // namespace engine
