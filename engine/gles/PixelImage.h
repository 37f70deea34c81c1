#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 picture, rows from the top (decoded files, screenshots). Not the UI's Image component.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }

    // Decodes a PNG (or any format stb_image knows); empty string on success.
    static std::string Load(const std::string& path, PixelImage& out);
    // The largest picture decoded: beyond any sprite or texture of the game, within what a phone's
    // GPU takes (64 MB of pixels).
    static constexpr int kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = int64_t(4096) * 4096;

    // The same for a file held in memory; `name` is what the error message shows. A picture larger
    // than the bounds above is refused before it is decoded.
    static std::string Decode(const std::vector<uint8_t>& bytes, const std::string& name, PixelImage& out);
    // Reads only the pixel size from the file header.
    static std::string ReadSize(const std::string& path, int& width, int& height);
    static std::string SavePng(const std::string& path, const PixelImage& image);
};

}  // namespace engine
