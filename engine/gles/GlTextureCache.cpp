/*
 * Loads an image at its first request, uploads it bottom row first with mipmaps made on the CPU,
 * and remembers texture and size by path, with one shared white texel for an empty path or a
 * failed load.
 */
#include "engine/gles/GlTextureCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/gles/GlMipmaps.h"
#include "engine/gles/PixelImage.h"

namespace engine {

GlTextureCache::~GlTextureCache() {
    // Paths that failed to load hold the white texture too, which is deleted once, below.
    for (auto& [path, tex] : textures_)
        if (tex != white_) glDeleteTextures(1, &tex);
    if (white_) glDeleteTextures(1, &white_);
}

unsigned GlTextureCache::white() {
    if (!white_) {
        const unsigned char px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

unsigned GlTextureCache::Get(std::string_view path) {
    if (path.empty()) return white();
    auto it = textures_.find(std::string(path));
    if (it != textures_.end()) return it->second;

    std::string file = resolver_ ? resolver_(path) : std::string(path);
    PixelImage img;
    std::string err = PixelImage::Load(file, img);
    if (!err.empty()) {
        Log::Warning("texture: " + err);
        // Storing the failure under its path keeps the file from being tried and logged again at
        // the next request.
        return textures_[std::string(path)] = white();
    }
    // Texture coordinates have v = 0 at the image's bottom, so upload the rows bottom first.
    std::vector<uint8_t> flipped(img.rgba.size());
    size_t row = size_t(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
        std::copy_n(&img.rgba[size_t(y) * row], row, &flipped[size_t(img.height - 1 - y) * row]);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    // A first load changes the active unit's binding while a cached hit binds nothing, so callers
    // bind the returned texture themselves.
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    GlMipmaps::UploadLevels(flipped, img.width, img.height);
    // This filter needs the full chain down to 1 x 1, which UploadLevels has just supplied; a
    // texture with levels missing is incomplete and would not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    sizes_[std::string(path)] = Vector2{float(img.width), float(img.height)};
    return textures_[std::string(path)] = tex;
}

Vector2 GlTextureCache::Size(std::string_view path) {
    if (path.empty()) return {};
    // Called for its side effect: a successful load records the size, a failed one leaves no
    // entry.
    Get(path);
    auto it = sizes_.find(std::string(path));
    return it != sizes_.end() ? it->second : Vector2{};
}

}  // namespace engine
