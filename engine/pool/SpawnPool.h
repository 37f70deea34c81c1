#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class PoolManager;
class Scene;
class Transform;

// One named pool of template instances, with its own top-level holder object named after it.
// Spawn reuses the oldest despawned instance of the template (only OnEnable runs) or makes a new one
// through the template's factory (Awake and OnEnable). Either way the instance already stands at the
// spawn pose below the holder when those hooks run: a reused one is posed while still switched off,
// a new one is made at that pose, so a hook that moves or turns the object has the last word. Despawn
// switches it off (OnDisable; its tasks end). Instances are never destroyed while the scene lives, unless the
// build sets IRONLANE_POOL_PLAIN_NEW: then every despawn destroys the instance and every spawn makes a new
// one, so AddressSanitizer sees code that keeps using a despawned object. A run may choose either way
// (SetReuseInstances), so two builds can be compared playing the same game.
class SpawnPool {
public:
    // Whether pools hand despawned instances out again: the build's choice unless a run set it.
    static bool reusesInstances();
    static bool buildReusesInstances();
    static void SetReuseInstances(bool on);

    // Where a new instance must stand when its Awake and OnEnable run.
    struct Pose {
        Transform* parent = nullptr;
        Vector3 position;
        Quaternion rotation;
    };
    // Makes one new instance of a template in the scene, below pose.parent at the world pose
    // (nullptr if it cannot).
    using Factory = std::function<GameObject*(Scene&, const Pose&)>;

    SpawnPool(Scene& scene, PoolManager& manager, std::string name);
    ~SpawnPool();
    SpawnPool(const SpawnPool&) = delete;
    SpawnPool& operator=(const SpawnPool&) = delete;

    const std::string& name() const { return name_; }
    // The pool's holder (made again if something destroyed it).
    GameObject* holder();

    // Spawns the template `templateId` with its factory (free lists are kept per template id).
    GameObject* Spawn(const std::string& templateId, const Factory& make, Vector3 position,
                      Quaternion rotation);
    // At the world origin, unrotated.
    GameObject* Spawn(const std::string& templateId, const Factory& make);
    // With the factory registered on the pool manager (or given by its resolver) for the id.
    GameObject* Spawn(const std::string& templateId, Vector3 position, Quaternion rotation);
    GameObject* Spawn(const std::string& templateId);

    // Despawns now; an object not spawned from this pool is only logged.
    void Despawn(GameObject* go);
    // Despawns after `seconds` of scaled time, counted frame by frame from the end of this frame while
    // the instance stays spawned. The timer lapses if the instance is despawned meanwhile, and never
    // touches a later spawn of the same instance. seconds <= 0 despawns now.
    void Despawn(GameObject* go, float seconds);
    // Every spawned instance, in spawn order.
    void DespawnAll();
    bool IsSpawned(const GameObject* go) const;

    int spawnedCount() const;
    // Despawned instances waiting for reuse.
    int despawnedCount() const;
    // Pending delayed despawns.
    int timerCount() const { return static_cast<int>(timers_.size()); }

    // Advances the delayed despawns by the frame's scaled time (the pool manager's system).
    void Tick(float deltaTime);

private:
    struct Instance {
        Handle<GameObject> object;
        size_t templateIndex = 0;
        bool spawned = false;
        uint64_t spawnSerial = 0;  // which spawn of the instance this is; timers hold it
    };
    // Oldest first. A vector read from a moving head, not a deque: a deque takes and frees a block
    // every few dozen despawns, and shots and effects go round the pool all through play.
    class IdQueue {
    public:
        bool empty() const { return head_ == ids_.size(); }
        size_t size() const { return ids_.size() - head_; }
        void push_back(const GameObject* id) {
            if (ids_.capacity() == 0) ids_.reserve(kFirstRoom);
            // The read part goes before the vector would have to grow.
            if (head_ > 0 && ids_.size() == ids_.capacity()) {
                ids_.erase(ids_.begin(), ids_.begin() + static_cast<std::ptrdiff_t>(head_));
                head_ = 0;
            }
            ids_.push_back(id);
        }
        const GameObject* pop_front() {
            const GameObject* id = ids_[head_++];
            if (empty()) {
                ids_.clear();
                head_ = 0;
            }
            return id;
        }

    private:
        static constexpr size_t kFirstRoom = 16;  // one allocation instead of a doubling every few despawns
        std::vector<const GameObject*> ids_;
        size_t head_ = 0;
    };
    struct FreeList {
        std::string templateId;
        IdQueue ids;
    };
    struct Timer {
        const GameObject* instance;
        uint64_t spawnSerial;
        double remaining;
        int64_t setInFrame;
        bool done;
    };

    size_t TemplateIndex(const std::string& templateId);
    GameObject* TakeFree(size_t templateIndex);
    const Instance* Spawned(const GameObject* go) const;

    Scene& scene_;
    PoolManager& manager_;
    std::string name_;
    Handle<GameObject> holder_;
    // Keyed by address and confirmed by the handle: asking about a freed object reads nothing from it.
    std::unordered_map<const GameObject*, Instance> instances_;
    std::vector<FreeList> freeLists_;
    std::vector<Timer> timers_;
    uint64_t nextSerial_ = 1;
};

}  // namespace engine
