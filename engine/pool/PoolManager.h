#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/pool/SpawnPool.h"
#include "engine/scene/Scene.h"

namespace engine {

// The named pools of a scene ("pool", "au"), each made on first use, and the template factories
// they spawn from. Delayed despawns tick in FramePhase::AfterTasks, after tweens and animations.
//   scene.Service<PoolManager>().Get("au").Spawn("Prefab/au_exp", position, Quaternion::identity());
class PoolManager : public SceneService {
public:
    static constexpr int kOrder = 300;
    using Factory = SpawnPool::Factory;
    // Gives the factory for a template id the manager has not been told about (the asset loader's
    // "instantiate the template at this resource path"); an empty function if there is none.
    using Resolver = std::function<Factory(const std::string& templateId)>;

    explicit PoolManager(Scene& scene);
    ~PoolManager() override;

    // The pool of that name, made (with its holder object) on first use.
    SpawnPool& Get(std::string_view name);
    // The pool of that name if it exists.
    SpawnPool* Find(std::string_view name) const;

    // Registers (or replaces) the factory of a template id for every pool of this scene.
    void Add(std::string templateId, Factory make);
    // The registered factory, else the resolver's (remembered); nullptr if neither has one.
    const Factory* FactoryFor(const std::string& templateId);
    // One resolver for every scene (set by the app at start-up).
    static void SetResolver(Resolver resolver);

    // Advances every pool's delayed despawns (the frame's system; tests may call it directly).
    void Tick(float deltaTime);

private:
    Scene& scene_;
    std::map<std::string, std::unique_ptr<SpawnPool>, std::less<>> pools_;
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
