#include "engine/scene/Scene.h"

#include <algorithm>
#include <bit>

namespace engine {
namespace {
Scene* g_current = nullptr;
uint64_t g_destroyVersion = 0;

// Pre-order list of a subtree, as weak handles: hooks may destroy or re-parent while we walk.
void CollectTree(GameObject* go, std::vector<Handle<GameObject>>& out) {
    out.emplace_back(go);
    for (Transform* c : go->transform()->children()) CollectTree(c->gameObject(), out);
}
void CollectBehaviours(GameObject* go, std::vector<Handle<Behaviour>>& out) {
    for (const auto& c : go->components())
        if (Behaviour* b = ComponentCast<Behaviour>(c.get())) out.emplace_back(b);
}
}  // namespace

// Lends the next free TreeScratch, emptied, for the length of one walk.
class Scene::ScratchLease {
public:
    explicit ScratchLease(Scene& s) : scene_(s) {
        if (scene_.scratchDepth_ == scene_.scratch_.size())
            scene_.scratch_.push_back(std::make_unique<TreeScratch>());
        lists_ = scene_.scratch_[scene_.scratchDepth_++].get();
        lists_->tree.clear();
        lists_->behaviours.clear();
    }
    ~ScratchLease() {
        lists_->tree.clear();
        lists_->behaviours.clear();
        --scene_.scratchDepth_;
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    TreeScratch& operator*() const { return *lists_; }

private:
    Scene& scene_;
    TreeScratch* lists_;
};

Scene::Scene() : tasks_(time_) {
    if (!g_current) g_current = this;
}

Scene::~Scene() {
    Clear();
    // Newest first: a service may hold on to the ones it asked for when it was made.
    while (!serviceOrder_.empty()) {
        size_t slot = serviceOrder_.back();
        serviceOrder_.pop_back();
        services_[slot].reset();
    }
    services_.clear();
    if (g_current == this) g_current = nullptr;
}

size_t detail::NextServiceSlot() {
    static size_t next = 0;
    return next++;
}

Scene* Scene::current() {
    return g_current;
}
uint64_t Scene::destroyVersion() {
    return g_destroyVersion;
}
void Scene::MakeCurrent() {
    g_current = this;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(this, std::move(name));
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    if (parent)
        go->transform()->AttachTo(parent, -1);
    else
        roots_.push_back(go);
    go->transform()->MarkDirty();
    return go;
}

void Scene::RootAdded(GameObject* go) {
    if (std::find(roots_.begin(), roots_.end(), go) == roots_.end()) roots_.push_back(go);
}
void Scene::RootRemoved(GameObject* go) {
    auto it = std::find(roots_.begin(), roots_.end(), go);
    if (it != roots_.end()) roots_.erase(it);
}

std::vector<GameObject*> Scene::allObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name() == name && o->activeInHierarchy() && !o->isQueuedForDestroy()) return o.get();
    return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->transform()->parent() || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

void Scene::RegisterBehaviour(Behaviour* b) {
    for (int k = 0; k < kHookKinds; ++k) {
        if (!(b->hookMask_ & (1u << k))) continue;
        std::vector<Behaviour*>& list = hookLists_[k].behaviours;
        b->hookIndex_[k] = static_cast<int>(list.size());
        list.push_back(b);
    }
}

void Scene::UnregisterBehaviour(Behaviour* b) {
    for (int k = 0; k < kHookKinds; ++k) {
        HookList& h = hookLists_[k];
        const int i = b->hookIndex_[k];
        if (i >= 0 && i < static_cast<int>(h.behaviours.size()) && h.behaviours[i] == b) {
            h.behaviours[i] = nullptr;
            h.holes = true;
        }
        b->hookIndex_[k] = -1;
    }
}

void Scene::EnableBehaviour(Behaviour* b) {
    if (b->enableCalled_) return;
    b->enableCalled_ = true;
    if (!b->started_) pendingStart_.emplace_back(b);
    b->OnEnable();
}

void Scene::DisableBehaviour(Behaviour* b) {
    if (!b->enableCalled_) return;
    b->enableCalled_ = false;
    b->OnDisable();
}

void Scene::Activate(GameObject* root) {
    // Inside an outer construction nothing wakes: the tree is only being read.
    if (constructing()) return;
    if (root->activeInHierarchy()) ActivateTree(root);
}

void Scene::ActivateTree(GameObject* go) {
    ScratchLease lease(*this);
    std::vector<Handle<GameObject>>& tree = (*lease).tree;
    CollectTree(go, tree);
    std::vector<Handle<Behaviour>>& bs = (*lease).behaviours;
    for (auto& h : tree) {
        GameObject* o = h.get();
        if (!o || !o->activeInHierarchy()) continue;
        bs.clear();
        CollectBehaviours(o, bs);
        for (auto& bh : bs) {
            Behaviour* b = bh.get();
            if (!b || !o->activeInHierarchy()) continue;
            if (!b->awoken_) {
                b->awoken_ = true;
                b->Awake();
            }
            b = bh.get();
            if (b && b->enabled_ && o->activeInHierarchy()) EnableBehaviour(b);
        }
    }
}

void Scene::DeactivateTree(GameObject* go) {
    ScratchLease lease(*this);
    std::vector<Handle<GameObject>>& tree = (*lease).tree;
    CollectTree(go, tree);
    std::vector<Handle<Behaviour>>& bs = (*lease).behaviours;
    for (auto& h : tree) {
        GameObject* o = h.get();
        if (!o) continue;
        bs.clear();
        CollectBehaviours(o, bs);
        for (auto& bh : bs) {
            Behaviour* b = bh.get();
            if (!b) continue;
            // Switching off ends every task of the subtree's behaviours for good.
            tasks_.StopAll(b);
            if (b->enableCalled_ && !b->gameObject()->activeInHierarchy()) DisableBehaviour(b);
        }
    }
}

void Scene::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0.0f) {
        delayedDestroy_.push_back({Handle<Object>(object), time_.time() + delay});
        return;
    }
    if (GameObject* go = AsGameObject(object)) {
        if (go->destroyQueued_) return;
        // The whole subtree is on its way out: none of it ticks or is found any more.
        ScratchLease lease(*this);
        std::vector<Handle<GameObject>>& tree = (*lease).tree;
        CollectTree(go, tree);
        for (auto& h : tree) h.get()->destroyQueued_ = true;
    } else if (Component* c = AsComponent(object)) {
        if (c->destroyQueued_ || ComponentCast<Transform>(c)) return;  // a transform goes with its object
        c->destroyQueued_ = true;
    }
    destroyQueue_.emplace_back(object);
    ++g_destroyVersion;
}

void Scene::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (Behaviour* b = ComponentCast<Behaviour>(c)) {
        tasks_.StopAll(b);
        if (b->enableCalled_) DisableBehaviour(b);
        tasks_.StopAll(b);
        if (b->awoken_) b->OnDestroy();
        UnregisterBehaviour(b);
    }
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) {
        comps.erase(it);
        ++go->componentsVersion_;
    }
}

void Scene::DestroyNow(GameObject* go) {
    ScratchLease lease(*this);
    std::vector<Handle<GameObject>>& tree = (*lease).tree;
    CollectTree(go, tree);
    std::vector<Handle<Behaviour>>& bs = (*lease).behaviours;
    for (auto& h : tree) {
        if (GameObject* o = h.get()) {
            o->destroyQueued_ = true;
            CollectBehaviours(o, bs);
        }
    }
    for (auto& bh : bs) {
        Behaviour* b = bh.get();
        if (!b) continue;
        tasks_.StopAll(b);
        if (b->enableCalled_) DisableBehaviour(b);
    }
    for (auto& bh : bs) {
        Behaviour* b = bh.get();
        if (!b) continue;
        tasks_.StopAll(b);
        if (b->awoken_) b->OnDestroy();
        UnregisterBehaviour(b);
    }
    // An object that the hooks above made or moved under a dying one goes the same way, later in
    // this flush, instead of outliving its parent (it would point to a freed transform).
    for (auto& h : tree) {
        GameObject* o = h.get();
        if (!o) continue;
        std::vector<Transform*>& kids = o->transform()->children_;
        for (size_t k = kids.size(); k-- > 0;) {
            GameObject* kid = kids[k]->gameObject();
            if (kid->destroyQueued_) continue;
            kids[k]->Detach();
            RootAdded(kid);
            Destroy(kid);
        }
    }
    if (!go->transform()->parent()) RootRemoved(go);
    go->transform()->Detach();
    // Free children before parents; Handles to all of them read empty afterwards.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = it->get();
        if (!o) continue;
        for (auto& c : o->components_)
            if (Behaviour* b = ComponentCast<Behaviour>(c.get())) UnregisterBehaviour(b);
        o->transform()->children_.clear();
        o->transform()->parent_ = nullptr;
        auto pos =
            std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
        if (pos != objects_.end()) {
            std::unique_ptr<GameObject> dying = std::move(*pos);
            objects_.erase(pos);
            RootRemoved(o);
        }
    }
}

void Scene::FlushDestroyed() {
    // Delayed destructions whose time has come join the queue.
    for (size_t i = 0; i < delayedDestroy_.size();) {
        if (time_.time() + 1e-6 >= delayedDestroy_[i].when) {
            Object* o = delayedDestroy_[i].target.get();
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
            if (o) Destroy(o, 0.0f);
        } else {
            ++i;
        }
    }
    // OnDestroy hooks may queue more; keep flushing until the queue is empty.
    // The batch's storage is kept from frame to frame (and handed back to the queue), unless a
    // hook flushes again from inside this flush.
    std::vector<Handle<Object>> nested;
    std::vector<Handle<Object>>& batch = flushing_ ? nested : destroyBatch_;
    const bool outer = !flushing_;
    flushing_ = true;
    while (!destroyQueue_.empty()) {
        batch.clear();
        batch.swap(destroyQueue_);
        for (auto& h : batch) {
            Object* o = h.get();
            if (!o) continue;
            if (GameObject* go = AsGameObject(o))
                DestroyNow(go);
            else if (Component* c = AsComponent(o))
                DestroyComponentNow(c);
        }
    }
    batch.clear();
    if (outer) flushing_ = false;
    for (int k = 0; k < kHookKinds; ++k) {
        HookList& h = hookLists_[k];
        if (!h.holes) continue;
        std::vector<Behaviour*>& list = h.behaviours;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        for (size_t i = 0; i < list.size(); ++i) list[i]->hookIndex_[k] = static_cast<int>(i);
        h.holes = false;
    }
}

void Scene::Clear() {
    clearing_ = true;
    std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots) Destroy(r);
    FlushDestroyed();
    // Anything left (objects created by OnDestroy hooks of the teardown).
    while (!objects_.empty()) {
        GameObject* o = objects_.back().get();
        DestroyNow(o->transform()->root()->gameObject());
    }
    delayedDestroy_.clear();
    pendingStart_.clear();
    for (HookList& h : hookLists_) {
        h.behaviours.clear();
        h.holes = false;
    }
    roots_.clear();
    clearing_ = false;
}

void Scene::AddSystem(FramePhase phase, int order, std::function<void()> fn) {
    System s{phase, order, std::move(fn)};
    // A system made while another runs (a service created on first use) joins after that phase.
    if (runningPhase_) {
        pendingSystems_.push_back(std::move(s));
        return;
    }
    auto it = std::upper_bound(systems_.begin(), systems_.end(), s, [](const System& a, const System& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    systems_.insert(it, std::move(s));
}

void Scene::RunPhase(FramePhase phase) {
    ++runningPhase_;
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].phase == phase) systems_[i].fn();
    --runningPhase_;
    if (runningPhase_ == 0 && !pendingSystems_.empty()) {
        std::vector<System> pending;
        pending.swap(pendingSystems_);
        for (System& s : pending) AddSystem(s.phase, s.order, std::move(s.fn));
    }
}

void Scene::RunStarts() {
    if (pendingStart_.empty()) return;
    // The two lists trade places, so neither grows again once both have room (a Start that runs
    // this again, nested, just gets a list of its own).
    std::vector<Handle<Behaviour>> batch = std::move(startBatch_);
    batch.clear();
    batch.swap(pendingStart_);
    for (auto& h : batch) {
        Behaviour* b = h.get();
        if (!b || b->started_) continue;
        if (!b->isActiveAndEnabled()) {
            // Switched off since its OnEnable (a pooled copy put away unused): it leaves the list
            // and joins again at its next OnEnable. One whose OnEnable still stands although it
            // cannot run (switched while a tree was being loaded) gets no new OnEnable: it stays.
            if (b->enableCalled_ && !b->isQueuedForDestroy()) pendingStart_.push_back(h);
            continue;
        }
        b->started_ = true;
        b->Start();
    }
    batch.clear();
    startBatch_ = std::move(batch);
}

// Behaviour::isActiveAndEnabled read straight from the fields: the hook passes ask it of every
// behaviour every frame.
inline bool Scene::Ticks(const Behaviour* b) {
    const GameObject* go = b->gameObject_;
    return b->enabled_ && go && go->activeInHierarchy_ && !b->destroyQueued_ && !go->destroyQueued_;
}

template <class Fn>
void Scene::ForEachBehaviour(int hookKind, Fn fn) {
    // Behaviours added during the pass wait for the next one; removed ones leave holes. The list is
    // indexed afresh at each step: a hook may add behaviours and so move its storage.
    const std::vector<Behaviour*>& list = hookLists_[hookKind].behaviours;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_ || !Ticks(b)) continue;
        fn(b);
    }
}

void Scene::RunFixedUpdates() {
    ForEachBehaviour(std::countr_zero(uint32_t{kHookFixedUpdate}), [](Behaviour* b) { b->FixedUpdate(); });
}
void Scene::RunUpdates() {
    ForEachBehaviour(std::countr_zero(uint32_t{kHookUpdate}), [](Behaviour* b) { b->Update(); });
}
void Scene::RunLateUpdates() {
    ForEachBehaviour(std::countr_zero(uint32_t{kHookLateUpdate}), [](Behaviour* b) { b->LateUpdate(); });
}

}  // namespace engine
