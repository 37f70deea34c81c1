#include "engine/pool/SpawnPool.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Frame steps add up in floating point; a timer is due when this close to its end.
constexpr double kTimeEpsilon = 1e-6;

#ifdef IRONLANE_POOL_PLAIN_NEW
constexpr bool kBuildReuses = false;
#else
constexpr bool kBuildReuses = true;
#endif
bool reuse = kBuildReuses;
}  // namespace

bool SpawnPool::buildReusesInstances() {
    return kBuildReuses;
}
bool SpawnPool::reusesInstances() {
    return reuse;
}
void SpawnPool::SetReuseInstances(bool on) {
    reuse = on;
}

SpawnPool::SpawnPool(Scene& scene, PoolManager& manager, std::string name)
    : scene_(scene), manager_(manager), name_(std::move(name)) {
    holder();
}

SpawnPool::~SpawnPool() = default;

GameObject* SpawnPool::holder() {
    if (GameObject* h = holder_.get()) return h;
    GameObject* h = scene_.CreateGameObject(name_);
    holder_.Reset(h);
    return h;
}

size_t SpawnPool::TemplateIndex(const std::string& templateId) {
    for (size_t i = 0; i < freeLists_.size(); ++i)
        if (freeLists_[i].templateId == templateId) return i;
    freeLists_.push_back({templateId, {}});
    return freeLists_.size() - 1;
}

GameObject* SpawnPool::TakeFree(size_t templateIndex) {
    IdQueue& ids = freeLists_[templateIndex].ids;
    while (!ids.empty()) {
        const GameObject* id = ids.pop_front();
        auto it = instances_.find(id);
        if (it == instances_.end()) continue;
        const Instance& rec = it->second;
        GameObject* go = rec.object.get();
        // A stale entry (its object destroyed by someone else, the address reused) is skipped.
        if (!go) {
            instances_.erase(it);
            continue;
        }
        if (!rec.spawned && rec.templateIndex == templateIndex && !go->isQueuedForDestroy()) return go;
    }
    return nullptr;
}

GameObject* SpawnPool::Spawn(const std::string& templateId, const Factory& make, Vector3 position,
                             Quaternion rotation) {
    size_t index = TemplateIndex(templateId);
    GameObject* go = reuse ? TakeFree(index) : nullptr;
    const bool fresh = !go;
    if (fresh) {
        if (!make) {
            Log::Error("pool \"" + name_ + "\": no factory for template \"" + templateId + "\"");
            return nullptr;
        }
        // Made at the spawn pose: an active template runs Awake and OnEnable inside the call.
        go = make(scene_, Pose{holder()->transform(), position, rotation});
        if (!go) {
            Log::Error("pool \"" + name_ + "\": could not make an instance of \"" + templateId + "\"");
            return nullptr;
        }
        Instance fresh;
        fresh.object.Reset(go);
        fresh.templateIndex = index;
        instances_[go] = fresh;
    }
    // Marked spawned before it is switched on: its OnEnable may already despawn it.
    Instance& rec = instances_[go];
    rec.spawned = true;
    rec.spawnSerial = nextSerial_++;
    Transform* t = go->transform();
    if (!fresh) {
        // A reused instance is posed while still switched off.
        t->SetParent(holder()->transform(), true);
        t->SetPositionAndRotation(position, rotation);
    } else if (t->parent() != holder()->transform()) {
        t->SetParent(holder()->transform(), true);  // a factory that made it elsewhere: the pose it has
    }
    go->SetActive(true);
    return go;
}

GameObject* SpawnPool::Spawn(const std::string& templateId, const Factory& make) {
    return Spawn(templateId, make, Vector3::zero(), Quaternion::identity());
}

GameObject* SpawnPool::Spawn(const std::string& templateId, Vector3 position, Quaternion rotation) {
    const Factory* make = manager_.FactoryFor(templateId);
    static const Factory kNone;
    return Spawn(templateId, make ? *make : kNone, position, rotation);
}

GameObject* SpawnPool::Spawn(const std::string& templateId) {
    return Spawn(templateId, Vector3::zero(), Quaternion::identity());
}

const SpawnPool::Instance* SpawnPool::Spawned(const GameObject* go) const {
    if (!go) return nullptr;
    auto it = instances_.find(go);
    if (it == instances_.end() || !it->second.spawned || it->second.object.get() != go) return nullptr;
    return &it->second;
}

bool SpawnPool::IsSpawned(const GameObject* go) const {
    return Spawned(go) != nullptr;
}

void SpawnPool::Despawn(GameObject* go) {
    if (!Spawned(go)) {
        Log::Warning("pool \"" + name_ + "\": despawn of \"" + (go ? go->name() : std::string("null")) +
                     "\", which is not spawned from it");
        return;
    }
    const GameObject* id = go;
    Instance& rec = instances_[id];
    rec.spawned = false;
    size_t index = rec.templateIndex;
    go->SetActive(false);  // OnDisable; the object's tasks end
    if (!reuse) {
        instances_.erase(id);
        scene_.Destroy(go);
        return;
    }
    // On the free list only after OnDisable: a spawn from inside it does not get this object back.
    auto it = instances_.find(id);
    if (it != instances_.end() && !it->second.spawned) freeLists_[index].ids.push_back(id);
}

void SpawnPool::Despawn(GameObject* go, float seconds) {
    if (seconds <= 0.0f) {
        Despawn(go);
        return;
    }
    const Instance* rec = Spawned(go);
    if (!rec) {
        Log::Warning("pool \"" + name_ + "\": delayed despawn of \"" +
                     (go ? go->name() : std::string("null")) + "\", which is not spawned from it");
        return;
    }
    timers_.push_back({go, rec->spawnSerial, seconds, scene_.time().frameCount(), false});
}

void SpawnPool::DespawnAll() {
    std::vector<std::pair<uint64_t, Handle<GameObject>>> order;
    for (const auto& [id, rec] : instances_)
        if (rec.spawned) order.emplace_back(rec.spawnSerial, rec.object);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [serial, handle] : order) {
        GameObject* go = handle.get();
        const Instance* rec = Spawned(go);
        // An OnDisable earlier in the list may have despawned or respawned this one.
        if (rec && rec->spawnSerial == serial) Despawn(go);
    }
}

int SpawnPool::spawnedCount() const {
    return static_cast<int>(std::count_if(instances_.begin(), instances_.end(), [](const auto& kv) {
        return kv.second.spawned && kv.second.object.get() != nullptr;
    }));
}

int SpawnPool::despawnedCount() const {
    int n = 0;
    for (const FreeList& f : freeLists_) n += static_cast<int>(f.ids.size());
    return n;
}

void SpawnPool::Tick(float deltaTime) {
    const int64_t frame = scene_.time().frameCount();
    // Timers set during the pass (by an OnDisable) wait for the next one.
    const size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        Timer& tm = timers_[i];
        if (tm.done) continue;
        auto it = instances_.find(tm.instance);
        GameObject* go = it != instances_.end() ? it->second.object.get() : nullptr;
        if (!go || !it->second.spawned || it->second.spawnSerial != tm.spawnSerial) {
            tm.done = true;  // despawned meanwhile: the timer lapses
            continue;
        }
        if (tm.setInFrame == frame) continue;  // counted from the end of the frame that set it
        tm.remaining -= deltaTime;
        if (tm.remaining <= kTimeEpsilon) {
            tm.done = true;
            Despawn(go);  // may add timers: `tm` is not used after this
        }
    }
    std::erase_if(timers_, [](const Timer& t) { return t.done; });
}

}  // namespace engine
