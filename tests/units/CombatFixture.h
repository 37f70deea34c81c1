#pragma once
// The real scene on its title, with helpers to place enemies and fire shots by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PoolReuse.h"
#include "engine/core/Log.h"
#include "engine/pool/Pools.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameTools.h"
#include "support/GameHarness.h"
#include "tank/PlayerTankUnit.h"
#include "units/EnemyUnit.h"
#include "units/ProjectileUnit.h"

namespace ironlane {

inline const std::string kBarrier = "Prefab/en_Anti-tank_barrier";
inline const std::string kATGun = "Prefab/en_ATGUN";
inline const std::string kPlayerBullet = "Prefab/Bullet_player";
inline const std::string kEnemyBullet = "Prefab/Bullet_enemy";
inline const std::string kShell = "Prefab/CannonBall";

using testsupport::kPoolsReuse;

class CombatTest : public ::testing::Test {
protected:
    GameHarness game;

    void SetUp() override {
        engine::Log::SetEcho(false);
        game.Step(2);
    }

    PlayerTankUnit* Tank() { return GameTools::Init()->player; }
    engine::SpawnPool* Pool() { return engine::Pools::Get("pool"); }

    // An enemy from the pool, well ahead of the tank on the title (nothing moves there).
    template <class T = EnemyUnit>
    T* SpawnEnemy(const std::string& path, engine::Vector3 at) {
        engine::GameObject* go = Pool()->Spawn(path, at, engine::Quaternion::identity());
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A report sink: every call appends the damage.
    ProjectileUnit::HitReport Recorder(std::vector<float>& dmgs, std::vector<std::string>* hints = nullptr) {
        return [&dmgs, hints](float dmg, float, const std::string& hint) {
            dmgs.push_back(dmg);
            if (hints) hints->push_back(hint);
        };
    }
    // Whether the component's object is out of the pool. The pointer is compared, never followed:
    // with pools in plain new/delete mode a despawned object is freed.
    bool Spawned(const engine::Component* c) {
        for (engine::GameObject* go : game.scene().allObjects())
            for (const auto& comp : go->components())
                if (comp.get() == c) return Pool()->IsSpawned(go);
        return false;
    }
    // Active objects with this name anywhere in the scene.
    int CountActive(const std::string& name) {
        int n = 0;
        for (engine::GameObject* go : game.scene().allObjects())
            if (go->name() == name && go->activeInHierarchy() && !go->isQueuedForDestroy()) ++n;
        return n;
    }
    std::vector<engine::GameObject*> Named(const std::string& name) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* go : game.scene().allObjects())
            if (go->name() == name && !go->isQueuedForDestroy()) out.push_back(go);
        return out;
    }
};

}  // namespace ironlane
