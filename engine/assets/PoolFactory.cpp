/*
 * Wraps template instantiation in functions that a pool can call whenever it needs another
 * instance, turning asset errors into a log entry and a null result.
 */
#include "engine/assets/PoolFactory.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

PoolFactory::Make PoolFactory::ForTemplate(std::string path) {
    return ForTemplate(std::move(path), Resources::global());
}

PoolFactory::Make PoolFactory::ForExistingTemplate(const std::string& path) {
    if (!Resources::global().Exists(path, "Template")) return {};
    return ForTemplate(path);
}

PoolFactory::Make PoolFactory::ForTemplate(std::string path, Resources& resources) {
    // The path is owned by the function, but the resources are held by reference and must outlive
    // it.
    return [path = std::move(path), &resources](Scene& scene, const SpawnPool::Pose& pose) -> GameObject* {
        try {
            return resources.InstantiateOrThrow(path, scene, pose.parent, pose.position, pose.rotation);
        } catch (const AssetError& e) {
            Log::Error(e.what());
            return nullptr;
        }
    };
}

}  // namespace engine
