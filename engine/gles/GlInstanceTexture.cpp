/*
 * Packs per-object floats into rows of 128 items in a float texture, taking the next of three
 * textures at each upload and growing it when its rows run out.
 */
#include "engine/gles/GlInstanceTexture.h"

#include <GLES3/gl3.h>

namespace engine {

GlInstanceTexture::~GlInstanceTexture() {
    for (Slot& s : slots_)
        if (s.texture) glDeleteTextures(1, &s.texture);
}

unsigned GlInstanceTexture::Upload(const float* items, size_t count) {
    Slot& s = slots_[next_];
    next_ = (next_ + 1) % slots_.size();
    int width = texelsPerItem_ * kItemsPerRow;
    int rows = int((count + kItemsPerRow - 1) / kItemsPerRow);
    if (!s.texture) glGenTextures(1, &s.texture);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    // A slot's storage grows in powers of two and is kept: 300 items need 3 rows and get 4, which
    // 500 items would still fit.
    if (rows > s.rows) {
        int capacity = 1;
        while (capacity < rows) capacity *= 2;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, capacity, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        s.rows = capacity;
    }
    // A partial last row goes separately, so nothing is read past the items; with a count of 0
    // neither call runs and `items` may be null.
    size_t fullRows = count / kItemsPerRow, rest = count % kItemsPerRow;
    size_t floatsPerRow = size_t(width) * 4;
    if (fullRows > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, GLsizei(fullRows), GL_RGBA, GL_FLOAT, items);
    if (rest > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, GLint(fullRows), GLsizei(rest) * texelsPerItem_, 1, GL_RGBA,
                        GL_FLOAT, items + fullRows * floatsPerRow);
    return s.texture;
}

}  // namespace engine
