#pragma once
#include <string>

#include "engine/gles/PixelImage.h"

namespace engine {

// Reads what has been drawn into the current GL framebuffer (call before swapping buffers).
class Screenshot {
public:
    // The pixels of the framebuffer's lower-left width × height, rows from the top, alpha 255.
    static PixelImage Capture(int width, int height);
    // Captures and writes a PNG; empty string on success.
    static std::string Save(const std::string& path, int width, int height);
};

}  // namespace engine
