#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

class Collider;

// The physics of one scene: the world holding its colliders, the step the frame loop runs after the
// FixedUpdate hooks (trigger enters to the behaviours of both objects), and the queries. Made by
// scene.Service<PhysicsSystem>() the first time a collider is switched on.
class PhysicsSystem : public SceneService {
public:
    explicit PhysicsSystem(Scene& scene);
    ~PhysicsSystem() override;

    // Hands moved transforms, changed layers and objects queued for destruction to the world; queries
    // and steps do it first, so they see what code changed earlier in the same frame. Only colliders
    // whose transforms told of a move are looked at, unless a layer or the destruction queue changed
    // since the last sync (switching colliders on and off and shape changes reach the world at once
    // and need no sync).
    void Sync();
    // One physics step: sync, find the contacts, then for each contact that began, in a stable order,
    // OnTriggerEnter(other) to every behaviour of the first object and then of the second. A contact
    // whose collider was switched off by an earlier handler of the same step is dropped; once one side
    // has been told, the other side is told too.
    void StepAndDispatch();

    // Closest collider along the ray (colliders holding the origin are skipped).
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask mask = LayerMask::DefaultRaycastLayers());
    // Two such rays along one segment with two masks, in one pass (see PhysicsWorld::RaycastPair).
    unsigned RaycastPair(Vector3 origin, Vector3 direction, float maxDistance, LayerMask firstMask,
                         LayerMask secondMask, RaycastHit& first, RaycastHit& second);
    // Colliders overlapping the box or sphere, in the order they were switched on for the first time;
    // `out` is cleared first.
    int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, LayerMask mask,
                   std::vector<Collider*>& out);
    int OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Collider*>& out);

    PhysicsWorld& world() { return world_; }
    Scene& scene() { return scene_; }

private:
    friend class Collider;
    void Register(Collider* c);
    void Unregister(Collider* c);
    void PushPose(Collider* c);
    void QueueMove(Collider* c);
    void Watch(Collider* c);
    void Unwatch(Collider* c);
    void Tell(Collider* receiver, Collider* other);
    void Collect(const std::vector<ColliderId>& ids, std::vector<Collider*>& out) const;

    struct Enter {
        Handle<Collider> a, b;
    };

    Scene& scene_;
    PhysicsWorld world_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> moved_;  // colliders whose transforms moved since the last sync
    std::vector<ColliderId> ids_;
    std::vector<Enter> enters_;
    std::vector<Handle<Behaviour>> receivers_;
    // The program-wide versions the last sync saw (none yet: the first sync looks at every collider).
    uint64_t syncedLayers_ = UINT64_MAX;
    uint64_t syncedDestroys_ = UINT64_MAX;
};

}  // namespace engine
