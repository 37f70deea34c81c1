/*
 * Keeps a scene's tweens in one list and advances them from a system it registers with the scene.
 * The factory methods wrap their callbacks in a concrete tween and hand it to Add, which stores it
 * and returns a weak handle. Killing only marks a tween; Step alone takes entries out of the list.
 * Callbacks may therefore add or kill tweens while a loop is under way, as long as that loop goes
 * by index.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/tween/ShakeTween.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/ValueTween.h"

namespace engine {

TweenRunner::TweenRunner(Scene& scene) : scene_(scene) {
    // The system captures a raw `this`, so the runner must exist whenever the scene runs it.
    scene_.AddSystem(FramePhase::AfterTasks, kOrder, [this] {
        const Time& t = scene_.time();
        Step(t.deltaTime(), t.unscaledDeltaTime());
    });
}

TweenRunner::~TweenRunner() = default;

// A component is resolved to its object first, because the scene is reached through the object.
TweenRunner* TweenRunner::Of(Object* target) {
    GameObject* go = AsGameObject(target);
    if (!go)
        if (Component* c = AsComponent(target)) go = c->gameObject();
    Scene* s = go ? go->scene() : nullptr;
    return s ? &s->Service<TweenRunner>() : nullptr;
}

TweenHandle TweenRunner::Add(std::unique_ptr<Tween> tween) {
    // Taken before the move, which leaves `tween` empty.
    Tween* t = tween.get();
    tweens_.push_back(std::move(tween));
    return TweenHandle(t);
}

TweenHandle TweenRunner::TweenFloat(Object* target, std::function<float()> getter,
                                    std::function<void(float)> setter, float end, float duration) {
    return Add(
        std::make_unique<ValueTween<float>>(target, std::move(getter), std::move(setter), end, duration));
}

TweenHandle TweenRunner::TweenVector2(Object* target, std::function<Vector2()> getter,
                                      std::function<void(Vector2)> setter, Vector2 end, float duration) {
    return Add(
        std::make_unique<ValueTween<Vector2>>(target, std::move(getter), std::move(setter), end, duration));
}

TweenHandle TweenRunner::TweenVector3(Object* target, std::function<Vector3()> getter,
                                      std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return Add(
        std::make_unique<ValueTween<Vector3>>(target, std::move(getter), std::move(setter), end, duration));
}

TweenHandle TweenRunner::TweenColor(Object* target, std::function<Color()> getter,
                                    std::function<void(Color)> setter, Color end, float duration) {
    return Add(
        std::make_unique<ValueTween<Color>>(target, std::move(getter), std::move(setter), end, duration));
}

TweenHandle TweenRunner::TweenQuaternion(Object* target, std::function<Quaternion()> getter,
                                         std::function<void(Quaternion)> setter, Quaternion end,
                                         float duration) {
    return Add(std::make_unique<ValueTween<Quaternion>>(target, std::move(getter), std::move(setter), end,
                                                        duration));
}

TweenHandle TweenRunner::TweenEuler(Object* target, std::function<Vector3()> getter,
                                    std::function<void(Vector3)> setter, Vector3 end, float duration) {
    auto t =
        std::make_unique<ValueTween<Vector3>>(target, std::move(getter), std::move(setter), end, duration);
    // Set while the concrete type is still known, since Add takes a plain Tween. Going from 350 to
    // 10 degrees then turns by +20 instead of -340.
    t->SetShortestEuler(true);
    return Add(std::move(t));
}

TweenHandle TweenRunner::TweenText(Object* target, std::function<void(const std::string&)> setter,
                                   std::string text, float duration) {
    return Add(std::make_unique<TextTween>(target, std::move(setter), std::move(text), duration));
}

TweenHandle TweenRunner::Shake(Object* target, std::function<Vector3()> getter,
                               std::function<void(Vector3)> setter, float duration, float strength,
                               int vibrato, float randomness, bool fadeOut) {
    // The constructor draws the random offsets, so this call advances the shared generator even if
    // the tween has a delay.
    return Add(std::make_unique<ShakeTween>(target, std::move(getter), std::move(setter), duration, strength,
                                            vibrato, randomness, fadeOut));
}

int TweenRunner::KillTweensOf(GameObject* go, bool complete) {
    if (!go) return 0;
    // Counts only tweens that were still running. The size is read again on each turn, so a tween
    // that a completion adds for the same object is killed and counted too.
    int n = 0;
    // By index: a completion run by Kill(true) may add tweens.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // The tween stays at its address even if a completion adds to the list and the vector
        // reallocates; a reference to the slot would not survive that.
        Tween* t = tweens_[i].get();
        if (t->isActive() && t->targetObject() == go) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

void TweenRunner::KillAll(bool complete) {
    // Ended tweens need no check here because Kill ignores them. The entries stay in the list
    // until the next Step.
    for (size_t i = 0; i < tweens_.size(); ++i) tweens_[i]->Kill(complete);
}

int TweenRunner::activeCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->isActive(); }));
}

void TweenRunner::Step(float deltaTime, float unscaledDeltaTime) {
    // Tweens added during the pass (by a completion) wait for the next one.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        // The result is not used: a tween that has already stepped may still be killed by a later
        // one, so the sweep below asks isActive again.
        t->Step(t->realTime() ? unscaledDeltaTime : deltaTime);
    }
    // Live tweens keep their order; ended ones are swapped to the tail and freed one by one
    // outside any vector operation (their captured state may do anything when destroyed).
    size_t kept = 0;
    // Covers the whole list, including tweens added during the pass. With A live, B ended and C
    // live, C swaps with B, giving A, C, B and kept = 2.
    for (size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i]->isActive()) {
            if (i != kept) std::swap(tweens_[i], tweens_[kept]);
            ++kept;
        }
    while (tweens_.size() > kept) {
        // The tween leaves the vector before `dead` is destroyed at the end of the block, so its
        // destructor finds the list in a consistent state.
        std::unique_ptr<Tween> dead = std::move(tweens_.back());
        tweens_.pop_back();
    }
}

}  // namespace engine
