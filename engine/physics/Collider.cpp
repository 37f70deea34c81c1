#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Collider::~Collider() {
    Leave();
}

void Collider::Leave() {
    if (system_) system_->Unregister(this);
}

void Collider::WorldPoseChanged() {
    if (system_ && !moveQueued_) system_->QueueMove(this);
}

void Collider::TransformGone() {
    // Its object got a new transform (or is on its way out): the next sync watches the new one.
    watched_ = nullptr;
    if (system_ && !moveQueued_) system_->QueueMove(this);
}

void Collider::OnEnable() {
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (!scene) return;
    if (!system_) {
        scene->Service<PhysicsSystem>().Register(this);
        return;
    }
    // Back on: take up the pose and layer it has now, and start new contacts.
    system_->PushPose(this);
    system_->world().SetEnabled(id_, true);
    inWorld_ = true;
}

void Collider::OnDisable() {
    if (!system_) return;
    inWorld_ = false;
    system_->world().SetEnabled(id_, false);
}

void Collider::OnDestroy() {
    Leave();
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (system_) system_->world().SetTrigger(id_, trigger);
}

void Collider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (!system_) return;
    ColliderDesc d;
    DescribeShape(d);
    PhysicsWorld& w = system_->world();
    if (d.kind == ShapeKind::Box)
        w.SetBox(id_, d.center, d.size);
    else
        w.SetSphere(id_, d.center, d.radius);
    w.SetTrigger(id_, isTrigger_);
}

Aabb Collider::bounds() const {
    if (!system_ || !inWorld_) return {};
    system_->Sync();
    return system_->world().bounds(id_);
}

}  // namespace engine
