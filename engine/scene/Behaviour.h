#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/scene/Component.h"
#include "engine/task/Task.h"

namespace engine {

class Collider;
class Scene;

// Which hooks a behaviour class overrides; only those are called every frame or step.
enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
};
inline constexpr int kHookKinds = 3;

// A component with lifecycle hooks, an enabled flag and timed tasks.
// Order of hooks: Awake, OnEnable (both when the object first becomes active), Start (before the first
// Update), then Update / FixedUpdate / LateUpdate, OnDisable, OnDestroy.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy, and not queued for destruction.
    // (Defined in GameObject.h, which every user of a behaviour's object includes.)
    inline bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* other) { (void)other; }

    // Starts a timed task: its body runs at once up to its first wait. The task ends when this
    // object is switched off or destroyed, or when stopped.
    TaskId StartTask(Task task);
    void StopTask(TaskId id);
    void StopAllTasks();
    bool IsTaskRunning(TaskId id) const;

    uint32_t hookMask() const { return hookMask_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

protected:
    Behaviour() { isBehaviour_ = true; }

private:
    friend class GameObject;
    friend class Scene;
    Scene* scene() const;
    uint32_t hookMask_ = 0;
    int hookIndex_[kHookKinds] = {-1, -1, -1};  // place in the scene's list of each hook it overrides
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
};

// The hooks a class overrides, found from the types of its member pointers at compile time.
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kHookLateUpdate;
    return m;
}

}  // namespace engine
