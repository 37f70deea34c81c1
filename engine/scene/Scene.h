#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/task/TaskScheduler.h"

namespace engine {

// Moments of the frame at which engine systems run (see FrameLoop for the whole order).
enum class FramePhase {
    FrameStart,    // platform input handed to the input state
    FixedPhysics,  // after the FixedUpdate hooks of each step: physics and trigger hooks
    UiEvents,      // pointer events to the UI, before Update
    AfterTasks,    // tweens, animations, pool timers (by order), before LateUpdate
    EndOfFrame,    // after deferred destruction: rendering, audio hand-over
};

// A per-scene engine service (physics world, tween runner, pools ...), made on first use.
class SceneService {
public:
    virtual ~SceneService() = default;
};

// Owns every object of one world, runs their lifecycle and keeps the frame's clocks.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game runs in; static look-ups (find by name, instantiate) go to it.
    static Scene* current();
    void MakeCurrent();

    // Creates an empty active object (under parent, or at the top level).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame, or `delay` seconds of game time later.
    void Destroy(Object* object, float delay = 0.0f);
    // Changes whenever an object or component of any scene is queued for destruction (lets a caller
    // skip a pass when nothing was).
    static uint64_t destroyVersion();
    // Destroys everything now (scene teardown, tests).
    void Clear();

    // First active object with this name, in creation order.
    GameObject* Find(std::string_view name) const;
    // Object at a path from the top level ("Canvas/UI/MainBtns"), switched-off ones included.
    GameObject* FindPath(std::string_view path) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    // Every object in creation order.
    std::vector<GameObject*> allObjects() const;

    // While constructing (loading data), new objects and components get no lifecycle calls; the
    // loader calls Activate() on the finished tree.
    void BeginConstruction() { ++constructing_; }
    void EndConstruction() { --constructing_; }
    // Constructs for as long as it lives, however the build ends.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Scene& s) : scene_(s) { scene_.BeginConstruction(); }
        ~ConstructionScope() { scene_.EndConstruction(); }
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Scene& scene_;
    };
    bool constructing() const { return constructing_ > 0; }
    // Runs Awake and OnEnable over a finished tree (the active parts of it).
    void Activate(GameObject* root);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    TaskScheduler& tasks() { return tasks_; }

    template <class T>
    T& Service();
    // Registers a system callback for a phase; lower order runs first.
    void AddSystem(FramePhase phase, int order, std::function<void()> fn);
    void RunPhase(FramePhase phase);

    // Frame steps, called by FrameLoop in its order.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void FlushDestroyed();

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void EnableBehaviour(Behaviour* b);
    void DisableBehaviour(Behaviour* b);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void RootAdded(GameObject* go);
    void RootRemoved(GameObject* go);
    template <class Fn>
    void ForEachBehaviour(int hookKind, Fn fn);
    static bool Ticks(const Behaviour* b);
    // The first use of a service: kept out of line so that the look-up itself inlines.
    template <class T>
    [[gnu::noinline]] T& MakeService(size_t slot);

    struct System {
        FramePhase phase;
        int order;
        std::function<void()> fn;
    };
    struct DelayedDestroy {
        Handle<Object> target;
        double when;
    };
    // Working lists of a tree walk, kept from walk to walk so that spawning and despawning do not
    // touch the heap; one per level of nesting (an Awake may switch on another tree).
    struct TreeScratch {
        std::vector<Handle<GameObject>> tree;
        std::vector<Handle<Behaviour>> behaviours;
    };
    class ScratchLease;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    // For each per-frame hook, the behaviours whose class overrides it, in creation order; removed
    // ones leave holes until the end of the frame.
    struct HookList {
        std::vector<Behaviour*> behaviours;
        bool holes = false;
    };
    HookList hookLists_[kHookKinds];
    std::vector<Handle<Behaviour>> pendingStart_;
    std::vector<Handle<Behaviour>> startBatch_;  // RunStarts' working list, kept for its storage
    std::vector<std::unique_ptr<TreeScratch>> scratch_;
    size_t scratchDepth_ = 0;
    std::vector<Handle<Object>> destroyQueue_;
    std::vector<Handle<Object>> destroyBatch_;  // FlushDestroyed's working list, kept for its storage
    bool flushing_ = false;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<System> systems_;
    std::vector<System> pendingSystems_;
    int runningPhase_ = 0;
    // Indexed by ServiceSlot<T>(); empty where this scene has not made that service.
    std::vector<std::unique_ptr<SceneService>> services_;
    std::vector<size_t> serviceOrder_;  // slots in the order the services were made
    int constructing_ = 0;
    bool clearing_ = false;
    Time time_;
    TaskScheduler tasks_;
};

namespace detail {
// A number of its own for each kind of service, handed out on first use.
size_t NextServiceSlot();
template <class T>
size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
}
}  // namespace detail

template <class T>
T& Scene::Service() {
    const size_t slot = detail::ServiceSlot<T>();
    if (slot < services_.size() && services_[slot]) [[likely]]
        return static_cast<T&>(*services_[slot]);
    return MakeService<T>(slot);
}

template <class T>
T& Scene::MakeService(size_t slot) {
    // Made before it is stored: a service's constructor may ask for the services it needs.
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    if (slot >= services_.size()) services_.resize(slot + 1);
    services_[slot] = std::move(owned);
    serviceOrder_.push_back(slot);
    return ref;
}

}  // namespace engine
