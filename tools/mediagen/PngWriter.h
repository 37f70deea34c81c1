#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace ironlane::mediagen {

// Writes 8-bit RGBA pictures as PNG files through libpng.
class PngWriter {
public:
    // Throws std::runtime_error naming the file when it cannot be written.
    static void Write(const std::filesystem::path& file, int width, int height,
                      const std::vector<std::uint8_t>& rgba);
};

}  // namespace ironlane::mediagen
