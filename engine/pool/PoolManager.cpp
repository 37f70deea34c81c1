/*
 * Keeps a scene's pools by name and its factories by template id, and ticks the pools once a
 * frame. A pool comes back to FactoryFor when it is asked to spawn by id alone.
 */
#include "engine/pool/PoolManager.h"

namespace engine {
namespace {
PoolManager::Resolver& GlobalResolver() {
    static PoolManager::Resolver resolver;
    return resolver;
}
}  // namespace

PoolManager::PoolManager(Scene& scene) : scene_(scene) {
    scene_.AddSystem(FramePhase::AfterTasks, kOrder, [this] { Tick(scene_.time().deltaTime()); });
}

PoolManager::~PoolManager() = default;

SpawnPool& PoolManager::Get(std::string_view name) {
    auto it = pools_.find(name);
    if (it != pools_.end()) return *it->second;
    auto pool = std::make_unique<SpawnPool>(scene_, *this, std::string(name));
    SpawnPool& ref = *pool;
    // The map owns the pool through a pointer, so the returned reference stays valid as more pools
    // are added.
    pools_.emplace(std::string(name), std::move(pool));
    return ref;
}

SpawnPool* PoolManager::Find(std::string_view name) const {
    auto it = pools_.find(name);
    return it != pools_.end() ? it->second.get() : nullptr;
}

void PoolManager::Add(std::string templateId, Factory make) {
    factories_[std::move(templateId)] = std::move(make);
}

const PoolManager::Factory* PoolManager::FactoryFor(const std::string& templateId) {
    auto it = factories_.find(templateId);
    // An empty factory registered with Add gives nullptr without asking the resolver.
    if (it != factories_.end()) return it->second ? &it->second : nullptr;
    Factory make;
    if (GlobalResolver()) make = GlobalResolver()(templateId);
    if (!make) return nullptr;  // not remembered: a resolver set later may know it
    return &(factories_[templateId] = std::move(make));
}

void PoolManager::SetResolver(Resolver resolver) {
    GlobalResolver() = std::move(resolver);
}

void PoolManager::Tick(float deltaTime) {
    // A despawn hook may create a pool during this loop; inserting into a std::map leaves its
    // iterators valid.
    for (auto& [name, pool] : pools_) pool->Tick(deltaTime);
}

}  // namespace engine
