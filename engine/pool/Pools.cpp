/*
 * Reaches the current scene's pool manager for callers that hold no scene.
 */
#include "engine/pool/Pools.h"

#include "engine/pool/PoolManager.h"

namespace engine {

SpawnPool* Pools::Get(std::string_view name) {
    Scene* scene = Scene::current();
    return scene ? &scene->Service<PoolManager>().Get(name) : nullptr;
}

}  // namespace engine
