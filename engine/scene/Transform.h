#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/TransformWatcher.h"

namespace engine {

// Position, rotation and scale of an object in the tree. World values are cached and recomputed
// lazily after a change of this transform or of an ancestor. A move marks the subtree below it, but
// stops at a part that is still marked from an earlier move and not read since (everything below it is
// marked too), so a tank turning its turret each frame marks its parts once, not once per set.
class Transform : public Component {
    ENGINE_COMPONENT(Transform)
public:
    Transform() = default;
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalScale(Vector3 s);

    // Inline: read many times a frame, and mostly already worked out.
    Vector3 position() const {
        if (dirty_) UpdateWorld();
        return worldPosition_;
    }
    Quaternion rotation() const {
        if (dirty_) UpdateWorld();
        return worldRotation_;
    }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    // Product of the scales up the tree (exact without rotated non-uniform scales).
    Vector3 lossyScale() const {
        if (dirty_) UpdateWorld();
        return worldScale_;
    }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

    void Translate(Vector3 delta, bool worldSpace = false);
    // About the object's own axis: rotation * AngleAxis(angle, axis).
    void Rotate(Vector3 axis, float degrees);
    void Rotate(Vector3 eulers);
    // Moves the position around the point and turns the world rotation by AngleAxis on the left.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Child path look-up ("btns/btn_back"); finds switched-off objects too.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    // Path from the root ("Canvas/UI/MainBtns").
    std::string path() const;

    // Changes whenever the world pose may have changed (own or an ancestor's move). While the
    // transform is marked and not read, further moves may leave it as it is: compare it with a value
    // taken together with the pose.
    uint64_t worldVersion() const { return version_; }
    // Changes whenever any transform of the program moves (lets a caller skip a pass when none did).
    static uint64_t globalVersion();
    // Watchers are told of each change of worldVersion(); a watcher must be on no transform when added.
    void AddWatcher(TransformWatcher* w);
    void RemoveWatcher(TransformWatcher* w);

    void Reflect(FieldVisitor& v) override;
    // Whether t is a rectangle (a transform kind of its own, from the interface) rather than the
    // plain one; no transform is none.
    static bool IsRect(const Transform* t) { return t && std::string_view(t->kindName()) != "Transform"; }

protected:
    // Called after this transform's world pose was invalidated (rectangles use it).
    virtual void OnTransformChanged() {}
    // Whether OnTransformChanged must run on every move of an ancestor too, or only when this
    // transform itself is set, re-parented or reordered (then a marked subtree below a move can be
    // left as it is). Any override of OnTransformChanged counts as needing every move unless it says not.
    virtual bool ActsOnAncestorMoves() const;

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    // This transform has something below it (or is something) that acts on every change, as
    // rectangles do: the marking walk never stops above it.
    void NoteListener();
    void UpdateWorld() const;
    void AttachTo(Transform* parent, int index);
    void Detach();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::one();
    uint64_t version_ = 0;
    TransformWatcher* watchers_ = nullptr;
    // Set once this transform or one below it acts on every ancestor move; never cleared (a walk too
    // many costs a little time, a walk too few would lose a change).
    bool listenerBelow_ = false;
};

}  // namespace engine
