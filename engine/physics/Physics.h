#pragma once
#include <limits>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Queries on the physics of the current scene (Scene::current()); nothing is found without one.
class Physics {
public:
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        LayerMask mask = LayerMask::DefaultRaycastLayers());
    // Two rays along one segment with two masks in one pass: bit 0 set when the first mask's ray hits
    // (into `first`), bit 1 for the second; each answer is what Raycast gives for its own mask.
    static unsigned RaycastPair(Vector3 origin, Vector3 direction, float maxDistance, LayerMask firstMask,
                                LayerMask secondMask, RaycastHit& first, RaycastHit& second);
    static int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, LayerMask mask,
                          std::vector<Collider*>& out);
    static int OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Collider*>& out);
};

}  // namespace engine
