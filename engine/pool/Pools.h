#pragma once
#include <string_view>

#include "engine/pool/SpawnPool.h"

namespace engine {

// The pools of the current scene, found by name:
//   Pools::Get("pool")->Spawn("Prefab/CannonBall", position, rotation);
class Pools {
public:
    // The named pool of Scene::current(), made on first use; nullptr without a current scene.
    static SpawnPool* Get(std::string_view name);
};

}  // namespace engine
