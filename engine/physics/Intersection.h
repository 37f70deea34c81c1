#pragma once
#include "engine/core/Vector3.h"
#include "engine/physics/Obb.h"
#include "engine/physics/Sphere.h"

namespace engine {

// Where a ray meets a shape.
struct RayContact {
    float distance = 0.0f;
    Vector3 point;
    Vector3 normal;
};

// The exact tests of the physics module. Touching counts as overlapping. A ray is an origin and a unit
// direction; it never hits a shape whose interior holds its origin.
namespace Intersection {

bool RayObb(Vector3 origin, Vector3 direction, float maxDistance, const Obb& box, RayContact& out);
bool RaySphere(Vector3 origin, Vector3 direction, float maxDistance, const Sphere& sphere, RayContact& out);
bool ObbObb(const Obb& a, const Obb& b);
bool SphereObb(const Sphere& s, const Obb& b);
bool SphereSphere(const Sphere& a, const Sphere& b);

bool ObbContains(const Obb& box, Vector3 p);
bool SphereContains(const Sphere& s, Vector3 p);

}  // namespace Intersection
}  // namespace engine
