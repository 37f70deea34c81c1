#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Vector2.h"

namespace engine {

// GL textures loaded from image files on first use, by path. A file that cannot be loaded is
// reported once and drawn white. Needs a current GL context.
class GlTextureCache {
public:
    using Resolver = std::function<std::string(std::string_view)>;

    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // Maps a texture name (a material's or sprite's path) to the file to load.
    void SetResolver(Resolver r) { resolver_ = std::move(r); }
    unsigned Get(std::string_view path);
    // The image's size in pixels (loading it if needed); (0, 0) for one that cannot be loaded.
    Vector2 Size(std::string_view path);
    unsigned white();

private:
    std::unordered_map<std::string, unsigned> textures_;
    std::unordered_map<std::string, Vector2> sizes_;
    Resolver resolver_;
    unsigned white_ = 0;
};

}  // namespace engine
