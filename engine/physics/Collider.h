#pragma once
#include <cstdint>

#include "engine/core/Vector3.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/ColliderId.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/TransformWatcher.h"

namespace engine {

class PhysicsSystem;

// A box or sphere on its object, in the physics world of the object's scene. It is in the world while
// it is enabled and its object is active in the hierarchy; its layer is the object's layer and its pose
// the object's transform (position, rotation, lossy scale), picked up by the next query or step.
// A behaviour so that the scene tells it when it is switched on and off; it watches its transform so
// that a sync hands the world only the colliders that moved.
class Collider : public Behaviour, private TransformWatcher {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Centre in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    virtual ShapeKind shapeKind() const = 0;

    // World bounds as of the latest pose; empty while not in the world.
    Aabb bounds() const;
    ColliderId id() const { return id_; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    Collider() = default;
    // Fills kind, centre and size (box) or radius (sphere).
    virtual void DescribeShape(ColliderDesc& d) const = 0;
    // Hands a changed shape to the world.
    void ShapeChanged();
    // The fields every collider lists: center and isTrigger (the subclass adds its size between them).
    void ReflectCenter(FieldVisitor& v) { v.Field("center", center_); }
    void ReflectTrigger(FieldVisitor& v) { v.Field("isTrigger", isTrigger_); }

private:
    friend class PhysicsSystem;
    void Leave();
    void WorldPoseChanged() override;
    void TransformGone() override;

    Vector3 center_;
    bool isTrigger_ = false;

    PhysicsSystem* system_ = nullptr;
    ColliderId id_;
    int index_ = -1;                // in the system's list
    bool inWorld_ = false;          // enabled in the world
    uint64_t poseVersion_ = 0;      // transform version last handed to the world
    int layer_ = 0;                 // object layer last handed to the world
    Transform* watched_ = nullptr;  // the transform whose moves it hears of (while in a system)
    bool moveQueued_ = false;       // in the system's list of moved colliders
};

}  // namespace engine
