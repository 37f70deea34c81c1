#pragma once
#include <array>
#include <cstddef>

namespace engine {

// Per-object data for instanced draws, stored in an RGBA32F texture that vertex shaders read
// with texelFetch. Item i's k-th texel is at (texelsPerItem · (i mod 128) + k, i / 128).
// Reading per-object data from a texture lets one GL instance draw a whole group of objects,
// which matters on software rasterisers whose cost is per instance. Three textures take turns
// so a frame never waits for the previous one to finish reading.
class GlInstanceTexture {
public:
    static constexpr int kItemsPerRow = 128;

    explicit GlInstanceTexture(int texelsPerItem) : texelsPerItem_(texelsPerItem) {}
    ~GlInstanceTexture();
    GlInstanceTexture(const GlInstanceTexture&) = delete;
    GlInstanceTexture& operator=(const GlInstanceTexture&) = delete;

    // Uploads `count` items of texelsPerItem × 4 floats each; returns the texture to bind.
    unsigned Upload(const float* items, size_t count);

private:
    struct Slot {
        unsigned texture = 0;
        int rows = 0;
    };
    int texelsPerItem_;
    std::array<Slot, 3> slots_{};
    size_t next_ = 0;
};

}  // namespace engine
