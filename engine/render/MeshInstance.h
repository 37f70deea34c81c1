#pragma once
#include "engine/render/Material.h"
#include "engine/render/Matrix4.h"
#include "engine/render/PrimitiveKind.h"

namespace engine {

// One drawn primitive: its shape, pose in the world and material.
struct MeshInstance {
    PrimitiveKind kind = PrimitiveKind::Box;
    Matrix4 world;
    Material material;
    bool visible = true;
    bool castShadows = true;
};

}  // namespace engine
