#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace engine {

PhysicsSystem::PhysicsSystem(Scene& scene) : scene_(scene) {
    // The service lives as long as the scene and its list of systems, so `this` stays valid.
    scene_.AddSystem(FramePhase::FixedPhysics, 0, [this] { StepAndDispatch(); });
}

PhysicsSystem::~PhysicsSystem() {
    for (Collider* c : colliders_) {
        Unwatch(c);
        c->moveQueued_ = false;
        c->system_ = nullptr;
        c->index_ = -1;
        c->inWorld_ = false;
        c->id_ = {};
    }
}

void PhysicsSystem::Register(Collider* c) {
    ColliderDesc d;
    c->DescribeShape(d);
    d.isTrigger = c->isTrigger_;
    d.owner = c;
    c->system_ = this;
    c->index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    c->id_ = world_.Add(d);
    c->inWorld_ = true;
    Watch(c);
    PushPose(c);
}

void PhysicsSystem::Unregister(Collider* c) {
    world_.Remove(c->id_);
    Unwatch(c);
    if (c->moveQueued_) {
        moved_.erase(std::find(moved_.begin(), moved_.end(), c));
        c->moveQueued_ = false;
    }
    int i = c->index_;
    if (i >= 0 && i < static_cast<int>(colliders_.size()) && colliders_[i] == c) {
        colliders_[i] = colliders_.back();
        colliders_[i]->index_ = i;
        colliders_.pop_back();
    }
    c->system_ = nullptr;
    c->index_ = -1;
    c->inWorld_ = false;
    c->id_ = {};
}

void PhysicsSystem::PushPose(Collider* c) {
    Transform* t = c->transform();
    c->poseVersion_ = t->worldVersion();
    world_.SetPose(c->id_, t->position(), t->rotation(), t->lossyScale());
    c->layer_ = c->gameObject()->layer();
    world_.SetLayer(c->id_, c->layer_);
}

void PhysicsSystem::QueueMove(Collider* c) {
    c->moveQueued_ = true;
    moved_.push_back(c);
}

void PhysicsSystem::Watch(Collider* c) {
    c->watched_ = c->transform();
    c->watched_->AddWatcher(c);
}

void PhysicsSystem::Unwatch(Collider* c) {
    if (c->watched_) c->watched_->RemoveWatcher(c);
    c->watched_ = nullptr;
}

void PhysicsSystem::Sync() {
    // Handing poses over moves no transform, so the list stays as it is during the pass.
    for (Collider* c : moved_) {
        c->moveQueued_ = false;
        if (!c->watched_) Watch(c);  // its transform was replaced
    }
    const uint64_t layers = GameObject::layerVersion();
    const uint64_t destroys = Scene::destroyVersion();
    if (layers == syncedLayers_ && destroys == syncedDestroys_) {
        for (Collider* c : moved_) {
            if (c->inWorld_ && c->transform()->worldVersion() != c->poseVersion_) PushPose(c);
        }
        moved_.clear();
        return;
    }
    moved_.clear();
    syncedLayers_ = layers;
    syncedDestroys_ = destroys;
    for (Collider* c : colliders_) {
        if (!c->inWorld_) continue;  // brought up to date when it is switched on again
        GameObject* go = c->gameObject();
        if (c->isQueuedForDestroy()) {
            // On its way out at the end of the frame: nothing finds or touches it any more.
            c->inWorld_ = false;
            world_.SetEnabled(c->id_, false);
            continue;
        }
        if (go->transform()->worldVersion() != c->poseVersion_) PushPose(c);
        if (go->layer() != c->layer_) {
            c->layer_ = go->layer();
            world_.SetLayer(c->id_, c->layer_);
        }
    }
}

void PhysicsSystem::StepAndDispatch() {
    Sync();
    world_.Step();
    enters_.clear();
    for (const ContactPair& p : world_.enters()) {
        Collider* a = world_.owner(p.a);
        Collider* b = world_.owner(p.b);
        // Two colliders of one object are parts of one thing, not a contact.
        if (a && b && a->gameObject() != b->gameObject()) enters_.push_back({a, b});
    }
    // Handlers may switch objects off, add colliders or run queries: walk a copy made before any of them.
    for (const Enter& e : enters_) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b || !a->inWorld_ || !b->inWorld_) continue;
        Tell(a, b);
        a = e.a.get();
        b = e.b.get();
        if (a && b) Tell(b, a);
    }
}

void PhysicsSystem::Tell(Collider* receiver, Collider* other) {
    // Every behaviour of the object hears of it, switched off or not, as the platform does; snapshot
    // them first because a handler may add components.
    receivers_.clear();
    for (const auto& comp : receiver->gameObject()->components()) {
        auto* b = dynamic_cast<Behaviour*>(comp.get());
        if (b && !dynamic_cast<Collider*>(b)) receivers_.emplace_back(b);
    }
    Handle<Collider> otherHandle(other);
    for (const Handle<Behaviour>& h : receivers_) {
        Behaviour* b = h.get();
        Collider* o = otherHandle.get();
        if (b && o) b->OnTriggerEnter(o);
    }
}

void PhysicsSystem::Collect(const std::vector<ColliderId>& ids, std::vector<Collider*>& out) const {
    out.clear();
    for (ColliderId id : ids)
        if (Collider* c = world_.owner(id)) out.push_back(c);
}

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                            LayerMask mask) {
    Sync();
    return world_.Raycast(origin, direction, maxDistance, mask, hit);
}

unsigned PhysicsSystem::RaycastPair(Vector3 origin, Vector3 direction, float maxDistance, LayerMask firstMask,
                                    LayerMask secondMask, RaycastHit& first, RaycastHit& second) {
    Sync();
    return world_.RaycastPair(origin, direction, maxDistance, firstMask, secondMask, first, second);
}

int PhysicsSystem::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, LayerMask mask,
                              std::vector<Collider*>& out) {
    Sync();
    world_.OverlapBox(center, halfExtents, orientation, mask, ids_);
    Collect(ids_, out);
    return static_cast<int>(out.size());
}

int PhysicsSystem::OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Collider*>& out) {
    Sync();
    world_.OverlapSphere(center, radius, mask, ids_);
    Collect(ids_, out);
    return static_cast<int>(out.size());
}

}  // namespace engine
