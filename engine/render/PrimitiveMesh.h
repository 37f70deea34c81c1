#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/PrimitiveKind.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

// The vertices and triangles of one procedural primitive. Faces are flat-shaded (each face has
// its own vertices) for the game's low-poly look. Triangles wind so that cross(b - a, c - a)
// points out of the surface.
struct PrimitiveMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;

    static PrimitiveMesh Build(PrimitiveKind kind);
};

}  // namespace engine
