/*
 * Saves a pixel buffer as a PNG with libpng's simplified API, creating the folder first and
 * turning failures into exceptions.
 */
#include "tools/mediagen/PngWriter.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace ironlane::mediagen {

void PngWriter::Write(const std::filesystem::path& file, int width, int height,
                      const std::vector<std::uint8_t>& rgba) {
    // Checked first because libpng takes only a pointer and would read past a short buffer. A 64
    // by 32 picture needs 8192 bytes.
    if (rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::runtime_error(file.string() + ": pixel buffer does not match the picture size");
    std::filesystem::create_directories(file.parent_path());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, top one first.
    const int ok = png_image_write_to_file(&image, file.string().c_str(), 0, rgba.data(), 0, nullptr);
    const std::string message = image.message;
    png_image_free(&image);
    if (!ok) throw std::runtime_error(file.string() + ": cannot write PNG: " + message);
}

}  // namespace ironlane::mediagen
