#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

// Short forms that find the runner through the target's scene. Transform tweens die with the
// transform's object. Every call returns an empty handle if the target is null or has no scene.
//   tween_txtFX = Tweens::Scale(label->transform(), 1.0f, 0.2f);
//   Tweens::Rotate(icon, {0, 180, 0}, 1.4f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
class Tweens {
public:
    static TweenHandle Move(Transform* t, Vector3 end, float duration);
    static TweenHandle LocalMove(Transform* t, Vector3 end, float duration);
    static TweenHandle MoveX(Transform* t, float end, float duration) {
        return MoveAxis(t, 0, end, duration, false);
    }
    static TweenHandle MoveY(Transform* t, float end, float duration) {
        return MoveAxis(t, 1, end, duration, false);
    }
    static TweenHandle MoveZ(Transform* t, float end, float duration) {
        return MoveAxis(t, 2, end, duration, false);
    }
    static TweenHandle LocalMoveX(Transform* t, float end, float duration) {
        return MoveAxis(t, 0, end, duration, true);
    }
    static TweenHandle LocalMoveY(Transform* t, float end, float duration) {
        return MoveAxis(t, 1, end, duration, true);
    }
    static TweenHandle LocalMoveZ(Transform* t, float end, float duration) {
        return MoveAxis(t, 2, end, duration, true);
    }
    // Euler angles in degrees, each axis the short way.
    static TweenHandle Rotate(Transform* t, Vector3 endEuler, float duration);
    static TweenHandle LocalRotate(Transform* t, Vector3 endEuler, float duration);
    // Spherical interpolation between rotations.
    static TweenHandle RotateQuaternion(Transform* t, Quaternion end, float duration);
    static TweenHandle LocalRotateQuaternion(Transform* t, Quaternion end, float duration);
    static TweenHandle Scale(Transform* t, Vector3 end, float duration);
    static TweenHandle Scale(Transform* t, float end, float duration) {
        return Scale(t, Vector3{end, end, end}, duration);
    }
    // Shakes the world (or local) position; see ShakeTween for the rule.
    static TweenHandle ShakePosition(Transform* t, float duration, float strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeLocalPosition(Transform* t, float duration, float strength, int vibrato = 10,
                                          float randomness = 90.0f, bool fadeOut = true);

    // Values through a getter and a setter, bound to `target` (an object or a component).
    static TweenHandle FloatTo(Object* target, std::function<float()> getter,
                               std::function<void(float)> setter, float end, float duration);
    static TweenHandle Vector2To(Object* target, std::function<Vector2()> getter,
                                 std::function<void(Vector2)> setter, Vector2 end, float duration);
    static TweenHandle Vector3To(Object* target, std::function<Vector3()> getter,
                                 std::function<void(Vector3)> setter, Vector3 end, float duration);
    static TweenHandle ColorTo(Object* target, std::function<Color()> getter,
                               std::function<void(Color)> setter, Color end, float duration);
    static TweenHandle TextTo(Object* target, std::function<void(const std::string&)> setter,
                              std::string text, float duration);

    // Colour of any component with color() and SetColor(Color).
    template <class T>
    requires requires(T* c, Color k) {
        { c->color() } -> std::convertible_to<Color>;
        c->SetColor(k);
    }
    static TweenHandle ColorTo(T* c, Color end, float duration);
    // Alpha of any component with alpha()/SetAlpha(float) (a fade group), or else of its colour.
    template <class T>
    static TweenHandle FadeTo(T* c, float end, float duration);

    // Kills every tween bound to the object or its components.
    static int KillTweensOf(GameObject* go, bool complete = false);

private:
    static TweenHandle MoveAxis(Transform* t, int axis, float end, float duration, bool local);
};

template <class T>
requires requires(T* c, Color k) {
    { c->color() } -> std::convertible_to<Color>;
    c->SetColor(k);
}
TweenHandle Tweens::ColorTo(T* c, Color end, float duration) {
    TweenRunner* runner = TweenRunner::Of(c);
    if (!runner) return {};
    Handle<T> h(c);  // the tween dies with the component, so the handle is always live here
    return runner->TweenColor(
        c, [h] { return h->color(); }, [h](Color v) { h->SetColor(v); }, end, duration);
}

template <class T>
TweenHandle Tweens::FadeTo(T* c, float end, float duration) {
    TweenRunner* runner = TweenRunner::Of(c);
    if (!runner) return {};
    Handle<T> h(c);
    if constexpr (requires {
                      c->alpha();
                      c->SetAlpha(1.0f);
                  }) {
        return runner->TweenFloat(
            c, [h] { return h->alpha(); }, [h](float a) { h->SetAlpha(a); }, end, duration);
    } else {
        static_assert(
            requires {
                c->color();
                c->SetColor(Color{});
            },
            "FadeTo needs alpha() or color()");
        return runner->TweenFloat(
            c, [h] { return h->color().a; },
            [h](float a) {
                Color k = h->color();
                k.a = a;
                h->SetColor(k);
            },
            end, duration);
    }
}

}  // namespace engine
