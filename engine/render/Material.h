#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Color.h"

namespace engine {

// How a surface mixes with what is behind it.
enum class BlendMode : uint8_t {
    Opaque,    // writes depth; alpha ignored
    Alpha,     // colour.a blends over the scene, no depth write
    Additive,  // adds colour × alpha (fire, sparks, glowing trails)
};

// The look of a mesh, trail or sprite. Texture paths are file paths; empty means plain colour.
struct Material {
    Color color = Color::white();
    std::string texture;
    Color emissive = Color::clear();  // added after lighting (rgb; a is ignored)
    bool unlit = false;               // colour × texture only, no light, no shadow
    BlendMode blend = BlendMode::Opaque;

    // An unlit glow that adds to what is behind it (trails, muzzle flashes).
    static Material Additive(Color c = Color::white()) {
        Material m;
        m.color = c;
        m.unlit = true;
        m.blend = BlendMode::Additive;
        return m;
    }

    bool operator==(const Material& o) const {
        return color == o.color && texture == o.texture && emissive == o.emissive && unlit == o.unlit &&
               blend == o.blend;
    }
};

}  // namespace engine
