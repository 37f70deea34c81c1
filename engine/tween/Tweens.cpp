/*
 * Offers one-call tweens that find the runner through the target's scene. The transform shortcuts
 * resolve the transform to its game object, bind the tween to that object and pass callbacks that
 * fetch the current transform on every call. The general ones hand the caller's callbacks on
 * unchanged. If there is no runner, the tween methods return an empty handle, on which further
 * settings do nothing, so callers can chain without a check.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// Transform tweens hold the object, not the transform: a UI rectangle may replace the transform.
GameObject* ObjectOf(Transform* t) {
    // A null transform becomes a null object, for which no runner is found, so the shortcuts end
    // in an empty handle.
    return t ? t->gameObject() : nullptr;
}
// Returns a reference so that the same helper serves for reading and writing. 0 is x, 1 is y and
// any other number is z.
float& Axis(Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
}  // namespace

TweenHandle Tweens::Move(Transform* t, Vector3 end, float duration) {
    GameObject* go = ObjectOf(t);
    TweenRunner* r = TweenRunner::Of(go);
    if (!r) return {};
    // The callbacks hold a raw pointer, which works because the same object is the tween's target:
    // the tween checks that it is alive before it reads the start or writes a value.
    return r->TweenVector3(
        go, [go] { return go->transform()->position(); },
        [go](Vector3 v) { go->transform()->SetPosition(v); }, end, duration);
}

TweenHandle Tweens::LocalMove(Transform* t, Vector3 end, float duration) {
    GameObject* go = ObjectOf(t);
    TweenRunner* r = TweenRunner::Of(go);
    if (!r) return {};
    return r->TweenVector3(
        go, [go] { return go->transform()->localPosition(); },
        [go](Vector3 v) { go->transform()->SetLocalPosition(v); }, end, duration);
}

TweenHandle Tweens::MoveAxis(Transform* t, int axis, float end, float duration, bool local) {
    GameObject* go = ObjectOf(t);
    TweenRunner* r = TweenRunner::Of(go);
    if (!r) return {};
    // Only the one axis moves; the others keep whatever they are at each step.
    auto get = [go, axis, local] {
        // A local copy is needed because Axis takes a non-const reference.
        Vector3 p = local ? go->transform()->localPosition() : go->transform()->position();
        return Axis(p, axis);
    };
    auto set = [go, axis, local](float v) {
        Transform* tr = go->transform();
        // Reads the whole position again at each step and replaces one component. An x tween and a
        // y tween on the same object therefore combine instead of overwriting each other.
        Vector3 p = local ? tr->localPosition() : tr->position();
        Axis(p, axis) = v;
        if (local)
            tr->SetLocalPosition(p);
        else
            tr->SetPosition(p);
    };
    return r->TweenFloat(go, get, set, end, duration);
}

TweenHandle Tweens::Rotate(Transform* t, Vector3 endEuler, float duration) {
    GameObject* go = ObjectOf(t);
    TweenRunner* r = TweenRunner::Of(go);
    if (!r) return {};
    // The three angles are tweened separately, each the short way. From 0, an end of 270 turns by
    // -90, and an end of 360 wraps to no change, so a full spin cannot be asked for like this.
    return r->TweenEuler(
        go, [go] { return go->transform()->eulerAngles(); },
        [go](Vector3 e) { go->transform()->SetEulerAngles(e); }, endEuler, duration);
}

TweenHandle Tweens::LocalRotate(Transform* t, Vector3 endEuler, float duration) {
    GameObject* go = ObjectOf(t);
    TweenRunner* r = TweenRunner::Of(go);
    if (!r) return {};
    // The same short-way rule applies, here to the angles relative to the parent.
    return r->TweenEuler(
        go, [go] { return go->transform()->localEulerAngles(); },
        [go](Vector3 e) { go->transform()->SetLocalEulerAngles(e); }, endEuler, duration);
}

TweenHandle Tweens::RotateQuaternion(Transform* t, Quaternion end, float duration) {
    GameObject* go = ObjectOf(t);
    TweenRunner* r = TweenRunner::Of(go);
    if (!r) return {};
    // Treats the rotation as a single turn from start to end instead of three separate angles.
    return r->TweenQuaternion(
        go, [go] { return go->transform()->rotation(); },
        [go](Quaternion q) { go->transform()->SetRotation(q); }, end, duration);
}

TweenHandle Tweens::LocalRotateQuaternion(Transform* t, Quaternion end, float duration) {
    GameObject* go = ObjectOf(t);
    TweenRunner* r = TweenRunner::Of(go);
    if (!r) return {};
    return r->TweenQuaternion(
        go, [go] { return go->transform()->localRotation(); },
        [go](Quaternion q) { go->transform()->SetLocalRotation(q); }, end, duration);
}

TweenHandle Tweens::Scale(Transform* t, Vector3 end, float duration) {
    GameObject* go = ObjectOf(t);
    TweenRunner* r = TweenRunner::Of(go);
    if (!r) return {};
    // The scale is read when the tween starts, not here, so changes made during a delay count
    // towards the start value.
    return r->TweenVector3(
        go, [go] { return go->transform()->localScale(); },
        [go](Vector3 s) { go->transform()->SetLocalScale(s); }, end, duration);
}

TweenHandle Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    GameObject* go = ObjectOf(t);
    TweenRunner* r = TweenRunner::Of(go);
    if (!r) return {};
    // The position is read once at the start, and each step writes that position plus an offset.
    // Movement written by other code during the shake is overwritten, and the shake ends where it
    // began.
    return r->Shake(
        go, [go] { return go->transform()->position(); },
        [go](Vector3 v) { go->transform()->SetPosition(v); }, duration, strength, vibrato, randomness,
        fadeOut);
}

TweenHandle Tweens::ShakeLocalPosition(Transform* t, float duration, float strength, int vibrato,
                                       float randomness, bool fadeOut) {
    GameObject* go = ObjectOf(t);
    TweenRunner* r = TweenRunner::Of(go);
    if (!r) return {};
    // Offsets are added to the local position, so the shake stays relative to the parent.
    return r->Shake(
        go, [go] { return go->transform()->localPosition(); },
        [go](Vector3 v) { go->transform()->SetLocalPosition(v); }, duration, strength, vibrato, randomness,
        fadeOut);
}

// The target is passed on as given, so a tween bound to a component ends with that component even
// if its object lives on. A null target yields no runner here; a tween bound to nothing has to be
// made on a TweenRunner directly.
TweenHandle Tweens::FloatTo(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                            float end, float duration) {
    TweenRunner* r = TweenRunner::Of(target);
    return r ? r->TweenFloat(target, std::move(getter), std::move(setter), end, duration) : TweenHandle{};
}

TweenHandle Tweens::Vector2To(Object* target, std::function<Vector2()> getter,
                              std::function<void(Vector2)> setter, Vector2 end, float duration) {
    TweenRunner* r = TweenRunner::Of(target);
    return r ? r->TweenVector2(target, std::move(getter), std::move(setter), end, duration) : TweenHandle{};
}

TweenHandle Tweens::Vector3To(Object* target, std::function<Vector3()> getter,
                              std::function<void(Vector3)> setter, Vector3 end, float duration) {
    TweenRunner* r = TweenRunner::Of(target);
    return r ? r->TweenVector3(target, std::move(getter), std::move(setter), end, duration) : TweenHandle{};
}

// Alpha is tweened along with the other channels, so an end colour meant to leave it alone must
// carry the current alpha.
TweenHandle Tweens::ColorTo(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                            Color end, float duration) {
    TweenRunner* r = TweenRunner::Of(target);
    return r ? r->TweenColor(target, std::move(getter), std::move(setter), end, duration) : TweenHandle{};
}

// Takes no getter because the text shown before plays no part: the first update already replaces
// it with digits and any characters due by then.
TweenHandle Tweens::TextTo(Object* target, std::function<void(const std::string&)> setter, std::string text,
                           float duration) {
    TweenRunner* r = TweenRunner::Of(target);
    return r ? r->TweenText(target, std::move(setter), std::move(text), duration) : TweenHandle{};
}

// Also reaches tweens bound to the object's components. Without an object or a scene there is
// nothing to search and the count is 0.
int Tweens::KillTweensOf(GameObject* go, bool complete) {
    TweenRunner* r = TweenRunner::Of(go);
    return r ? r->KillTweensOf(go, complete) : 0;
}

}  // namespace engine
