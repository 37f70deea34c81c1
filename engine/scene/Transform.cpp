/*
 * Keeps a tree of local poses and works out world poses only when they are read. The local setters
 * end in MarkDirty, which stamps a new version, tells watchers and passes the change down; a later
 * read goes through UpdateWorld, which refreshes ancestors first. World-space setters convert into
 * the parent's space and then use the local ones. Detach and AttachTo only relink the tree, so
 * their callers must see to dirtiness and the scene's root list.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// One counter for all transforms, so two changes never share a stamp.
uint64_t g_version = 0;

// An axis with zero scale gives 0 rather than infinity: (6, 4, 5) by (2, 0, 1) is (3, 0, 5).
Vector3 SafeDivide(Vector3 a, Vector3 s) {
    auto div = [](float v, float d) { return d != 0.0f ? v / d : 0.0f; };
    return {div(a.x, s.x), div(a.y, s.y), div(a.z, s.z)};
}
}  // namespace

uint64_t Transform::globalVersion() {
    return g_version;
}

Transform::~Transform() {
    while (TransformWatcher* w = watchers_) {
        // Unlinked before the call, so the loop never reads w after TransformGone.
        watchers_ = w->nextWatcher_;
        w->nextWatcher_ = nullptr;
        w->TransformGone();
    }
}

// A watcher carries a single link, so it may be on one list, once, at a time.
void Transform::AddWatcher(TransformWatcher* w) {
    w->nextWatcher_ = watchers_;
    watchers_ = w;
}

void Transform::RemoveWatcher(TransformWatcher* w) {
    for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_) {
        if (*link == w) {
            *link = w->nextWatcher_;
            w->nextWatcher_ = nullptr;
            return;
        }
    }
}

bool Transform::ActsOnAncestorMoves() const {
    // Compares the dynamic type: an instance of any subclass counts as a listener, a plain
    // Transform does not.
    return typeid(*this) != typeid(Transform);
}

void Transform::NoteListener() {
    listenerBelow_ = true;
    // Stops at the first flagged ancestor, relying on those above it being flagged already.
    for (Transform* t = parent_; t && !t->listenerBelow_; t = t->parent_) t->listenerBelow_ = true;
}

void Transform::MarkDirty() {
    // A clean transform implies clean ancestors, so a dirty one already has a dirty subtree, each part
    // with a version that changed since it was last read: the walk need not go into it again, unless
    // something in it acts on every change.
    version_ = ++g_version;
    dirty_ = true;
    // The next link is read after the call, so WorldPoseChanged must leave this list alone.
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->WorldPoseChanged();
    OnTransformChanged();
    for (Transform* c : children_) {
        // Children moved in without an attach (a replaced transform) bring their listeners along.
        if (c->listenerBelow_ && !listenerBelow_) NoteListener();
        if (!c->dirty_ || c->listenerBelow_) c->MarkDirty();
    }
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        // Recursion ends at the first clean ancestor. With a parent at (10, 0, 0), unrotated and
        // scaled by 2, local (1, 0, 0) lands at (12, 0, 0).
        parent_->UpdateWorld();
        worldPosition_ = parent_->worldPosition_ +
                         parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    // Kept at unit length, or repeated Rotate calls would let rounding errors build up.
    localRotation_ = q.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, p);
}
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    UpdateWorld();
    // Undoes TransformPoint in reverse order: offset, rotation, then scale.
    return SafeDivide(Quaternion::Inverse(worldRotation_) * (p - worldPosition_), worldScale_);
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}
void Transform::Rotate(Vector3 axis, float degrees) {
    // Multiplied on the right, so the axis is taken in the transform's own space; RotateAround
    // multiplies on the left for a world axis.
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
}
void Transform::Rotate(Vector3 eulers) {
    SetLocalRotation(localRotation_ * Quaternion::Euler(eulers));
}
void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    Vector3 p = position();
    SetPosition(point + q * (p - point));
    SetRotation(q * rotation());
}
void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Within about a millionth of a unit there is no usable direction, so the rotation stays.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::Detach() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // Relies on a set parent_ always having this transform among its children.
    sib.erase(std::find(sib.begin(), sib.end(), this));
    parent_ = nullptr;
    GameObject::ParentChanged(this);
}

// Expects a transform already detached, as it does not leave an old parent's list. A null parent
// makes it top-level.
void Transform::AttachTo(Transform* parent, int index) {
    parent_ = parent;
    // Needs parent_ set first, since the flag climbs from there.
    if (listenerBelow_ || ActsOnAncestorMoves()) NoteListener();
    GameObject::ParentChanged(this);
    if (!parent) return;
    auto& sib = parent->children_;
    // A negative or too large index appends.
    if (index < 0 || index > static_cast<int>(sib.size())) index = static_cast<int>(sib.size());
    sib.insert(sib.begin() + index, this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    GameObject* go = gameObject();
    bool wasActive = go ? go->activeInHierarchy() : false;
    // The world pose is read while the old parent still defines it.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Scene* scene = go ? go->scene() : nullptr;
    if (scene && !parent_) scene->RootRemoved(go);
    Detach();
    AttachTo(parent, -1);
    if (scene && !parent) scene->RootAdded(go);
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(parent->rotation()) * wr).normalized();
            // World scale 6 under a parent scaled by 2 becomes local 3.
            localScale_ = SafeDivide(ws, parent->lossyScale());
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    // Comes after MarkDirty, so hooks run by the switch read the new pose.
    if (go) go->OnHierarchyActiveMaybeChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    Transform* p = parent_;
    Detach();
    // Counted without this transform: of three siblings two remain, so index 5 becomes 2, the last
    // place.
    AttachTo(p, std::clamp(index, 0, static_cast<int>(p->children_.size())));
    OnTransformChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

// Takes the first child matching each part and never backtracks to a later namesake. Empty parts
// are skipped, so "a//b" equals "a/b" and an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

// A transform counts as its own child here.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

std::string Transform::path() const {
    std::string p = name();
    for (const Transform* t = parent_; t; t = t->parent_) p = t->name() + "/" + p;
    return p;
}

void Transform::Reflect(FieldVisitor& v) {
    v.Field("localPosition", localPosition_);
    v.Field("localRotation", localRotation_);
    v.Field("localScale", localScale_);
    // The visitor may have written the fields past the setters, so their normalising and marking
    // are done here.
    localRotation_ = localRotation_.normalized();
    MarkDirty();
}

}  // namespace engine
