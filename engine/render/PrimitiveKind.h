#pragma once
#include <cstdint>

namespace engine {

// The procedural meshes the renderer can draw. Sizes follow the usual unit primitives:
// Box 1 × 1 × 1 centred; Sphere diameter 1; Cylinder diameter 1, height 2 (y from -1 to 1);
// Cone base diameter 1 at y = -0.5, apex at y = 0.5; Plane 10 × 10 in x-z facing +y;
// Quad 1 × 1 in x-y facing -z (towards a camera that looks along +z).
enum class PrimitiveKind : uint8_t { Box, Cylinder, Sphere, Cone, Plane, Quad };

inline constexpr int kPrimitiveKindCount = 6;

}  // namespace engine
