/*
 * Forwards static queries to the PhysicsSystem of the current scene, which syncs its colliders
 * before asking its world.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    Scene* s = Scene::current();
    // Without a scene the && stops here and hit keeps its old contents.
    return s && s->Service<PhysicsSystem>().Raycast(origin, direction, hit, maxDistance, mask);
}

unsigned Physics::RaycastPair(Vector3 origin, Vector3 direction, float maxDistance, LayerMask firstMask,
                              LayerMask secondMask, RaycastHit& first, RaycastHit& second) {
    Scene* s = Scene::current();
    // 0 has neither hit bit set; first and second are then left unwritten.
    return s ? s->Service<PhysicsSystem>().RaycastPair(origin, direction, maxDistance, firstMask, secondMask,
                                                       first, second)
             : 0u;
}

int Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, LayerMask mask,
                        std::vector<Collider*>& out) {
    // Cleared here too, because without a scene no system runs to do it and the caller would see
    // an earlier query's colliders.
    out.clear();
    Scene* s = Scene::current();
    return s ? s->Service<PhysicsSystem>().OverlapBox(center, halfExtents, orientation, mask, out) : 0;
}

int Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Collider*>& out) {
    out.clear();
    Scene* s = Scene::current();
    // The count returned equals out.size(), 0 without a scene.
    return s ? s->Service<PhysicsSystem>().OverlapSphere(center, radius, mask, out) : 0;
}

}  // namespace engine
