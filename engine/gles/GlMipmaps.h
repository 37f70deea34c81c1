#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A picture's smaller levels made on the CPU (each texel the mean of the 2 x 2 above it) and
// uploaded after its full-size level. The driver's own glGenerateMipmap draws with a shader of
// its own, and Mesa's llvmpipe compiles one for each kind of picture size at its first use:
// 60 to 100 ms each, most of what stood between start and the first frame. Halving here costs
// about a millisecond for the game's largest picture.
class GlMipmaps {
public:
    // The next level of an RGBA picture of w x h texels: floor(w / 2) x floor(h / 2), at least 1
    // x 1; a last odd row or column is left out, as a 2 x 2 mean allows. `out` is resized.
    static void Halve(const std::vector<uint8_t>& rgba, int w, int h, std::vector<uint8_t>& out, int& outW,
                      int& outH);
    // Uploads levels 1 … n of the picture (level 0 is the caller's) to the texture bound to
    // GL_TEXTURE_2D. `rgba` is level 0, rows in the order they were uploaded.
    static void UploadLevels(const std::vector<uint8_t>& rgba, int w, int h);
};

}  // namespace engine
