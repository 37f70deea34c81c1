#pragma once
#include <functional>
#include <string>

#include "engine/pool/SpawnPool.h"

namespace engine {

class GameObject;
class Resources;
class Scene;

// Factories for the pools (engine/pool takes a key and a function that makes one new instance).
//   pools.Add("Prefab/CannonBall", PoolFactory::ForTemplate("Prefab/CannonBall"));
class PoolFactory {
public:
    using Make = SpawnPool::Factory;
    // New instances of a template at the pool's pose (nullptr and a logged error if it cannot be
    // built).
    static Make ForTemplate(std::string path);
    static Make ForTemplate(std::string path, Resources& resources);
    // The same for a template that exists in Resources::global(); an empty function otherwise
    // (what the pool manager's resolver answers for an unknown template id).
    static Make ForExistingTemplate(const std::string& path);
};

}  // namespace engine
