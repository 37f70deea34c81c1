#pragma once
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Resources;
class Scene;

// Factories for the pools (engine/pool takes a key and a function that makes one new instance).
//   pools.Add("Prefab/CannonBall", PoolFactory::ForTemplate("Prefab/CannonBall"));
class PoolFactory {
public:
    using Make = std::function<GameObject*(Scene&)>;
    // New instances of a template (nullptr and a logged error if it cannot be built).
    static Make ForTemplate(std::string path);
    static Make ForTemplate(std::string path, Resources& resources);
};

}  // namespace engine
