/*
 * Reads the framebuffer back as an opaque image with its top row first, and can write it out as a
 * PNG. It needs a current GL context on the calling thread.
 */
#include "engine/platform/Screenshot.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace engine {

PixelImage Screenshot::Capture(int width, int height) {
    PixelImage img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL reads bottom row first; images are stored top row first.
    img.rgba.resize(raw.size());
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[size_t(height - 1 - y) * row], row, &img.rgba[size_t(y) * row]);
    // Alpha is the fourth byte of each pixel; what drawing left there would otherwise make parts
    // of the image see-through.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

std::string Screenshot::Save(const std::string& path, int width, int height) {
    PixelImage img = Capture(width, height);
    if (img.empty()) return "nothing to capture for " + path;
    return PixelImage::SavePng(path, img);
}

}  // namespace engine
