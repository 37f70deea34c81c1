#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// Owns and runs every tween of a scene, once per frame after the frame's tasks. A tween steps by
// the frame's scaled time (frozen at time scale 0) unless it is real-time. Tweens made during the
// runner's pass (from a completion) start moving on the next pass; ended and killed tweens are
// removed at the end of the pass. A tween bound to an object or component ends when it is gone.
//   scene.Service<TweenRunner>().TweenFloat(go, getter, setter, 0.0f, 0.6f);
class TweenRunner : public SceneService {
public:
    static constexpr int kOrder = 100;  // in FramePhase::AfterTasks, before animations and pools

    explicit TweenRunner(Scene& scene);
    ~TweenRunner() override;

    // The runner of the scene the target lives in (nullptr without a target or a scene).
    static TweenRunner* Of(Object* target);

    // `target` (an object or one of its components, or nullptr) is what the tween dies with.
    TweenHandle TweenFloat(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                           float end, float duration);
    TweenHandle TweenVector2(Object* target, std::function<Vector2()> getter,
                             std::function<void(Vector2)> setter, Vector2 end, float duration);
    TweenHandle TweenVector3(Object* target, std::function<Vector3()> getter,
                             std::function<void(Vector3)> setter, Vector3 end, float duration);
    TweenHandle TweenColor(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                           Color end, float duration);
    TweenHandle TweenQuaternion(Object* target, std::function<Quaternion()> getter,
                                std::function<void(Quaternion)> setter, Quaternion end, float duration);
    // Euler angles in degrees, each axis the short way (change wrapped into [-180, 180]).
    TweenHandle TweenEuler(Object* target, std::function<Vector3()> getter,
                           std::function<void(Vector3)> setter, Vector3 end, float duration);
    TweenHandle TweenText(Object* target, std::function<void(const std::string&)> setter, std::string text,
                          float duration);
    TweenHandle Shake(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                      float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
    // Takes over a tween made elsewhere (a custom kind).
    TweenHandle Add(std::unique_ptr<Tween> tween);

    // Kills every running tween bound to the object or to one of its components; returns how many.
    int KillTweensOf(GameObject* go, bool complete = false);
    void KillAll(bool complete = false);
    // Running tweens (killed and ended ones waiting for removal are not counted).
    int activeCount() const;
    // Tweens held, including ended ones not yet removed.
    size_t size() const { return tweens_.size(); }

    // One pass over all tweens (the frame's system; tests may call it directly).
    void Step(float deltaTime, float unscaledDeltaTime);

private:
    Scene& scene_;
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace engine
