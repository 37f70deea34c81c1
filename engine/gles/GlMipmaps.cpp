/*
 * Box-filters an RGBA picture step by step down to 1 x 1 on the CPU and uploads the results as its
 * mipmap levels.
 */
#include "engine/gles/GlMipmaps.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace engine {

void GlMipmaps::Halve(const std::vector<uint8_t>& rgba, int w, int h, std::vector<uint8_t>& out, int& outW,
                      int& outH) {
    outW = std::max(1, w / 2);
    outH = std::max(1, h / 2);
    out.resize(size_t(outW) * size_t(outH) * 4);
    for (int y = 0; y < outH; ++y) {
        // A side of one texel has nothing to pair with: it is taken twice.
        const size_t r0 = size_t(std::min(h - 1, 2 * y)) * size_t(w) * 4;
        const size_t r1 = size_t(std::min(h - 1, 2 * y + 1)) * size_t(w) * 4;
        for (int x = 0; x < outW; ++x) {
            const size_t c0 = size_t(std::min(w - 1, 2 * x)) * 4, c1 = size_t(std::min(w - 1, 2 * x + 1)) * 4;
            uint8_t* o = &out[(size_t(y) * size_t(outW) + size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) {
                const int sum = rgba[r0 + c0 + c] + rgba[r0 + c1 + c] + rgba[r1 + c0 + c] + rgba[r1 + c1 + c];
                // Adding 2 rounds to the nearest: a sum of 10 gives 3, and four texels of 255 give
                // 1022 / 4 = 255, so the byte cannot overflow.
                o[c] = uint8_t((sum + 2) / 4);
            }
        }
    }
}

void GlMipmaps::UploadLevels(const std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<uint8_t> level, next;
    const std::vector<uint8_t>* from = &rgba;
    // A 6 x 3 picture gets levels of 3 x 1 and 1 x 1; a 1 x 1 picture gets none.
    for (int i = 1; w > 1 || h > 1; ++i) {
        int nw = 0, nh = 0;
        Halve(*from, w, h, next, nw, nh);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
        // The new level becomes the next source and its old buffer the next target, as Halve must
        // not read and write the same vector.
        level.swap(next);
        from = &level;
        w = nw;
        h = nh;
    }
}

}  // namespace engine
