#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Material.h"

namespace engine {

// A textured quad in the world (icons over objects, decals). A billboard turns to face the
// camera; otherwise the quad lies in its rotation's x-y plane.
struct WorldSprite {
    Vector3 position;
    Quaternion rotation;
    Vector2 size{1.0f, 1.0f};
    std::string texture;
    Rect uv{0, 0, 1, 1};
    Color color = Color::white();
    BlendMode blend = BlendMode::Alpha;
    bool billboard = true;
    bool visible = true;
};

}  // namespace engine
