#include "Level6Scene.h"

#include <cmath>

#include "engine/app/GameRun.h"
#include "engine/assets/Resources.h"
#include "engine/core/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// Switches off every game behaviour below an object: the render components stay. Switching a
// behaviour off leaves its timed tasks running; `endTasks` ends them too (the game controller's
// spawn loops would otherwise go on filling the scene with enemies that nothing clears; the
// shots' own tasks keep their trails going).
void Freeze(GameObject* go, bool endTasks = false) {
    for (const auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || dynamic_cast<MeshRenderer*>(b) || dynamic_cast<TrailRenderer*>(b) ||
            dynamic_cast<ParticleSystem*>(b))
            continue;
        std::string kind = b->kindName();
        if (kind == "SpriteRenderer") continue;
        b->SetEnabled(false);
        if (endTasks) b->StopAllTasks();
    }
    for (Transform* child : go->transform()->children()) Freeze(child->gameObject(), endTasks);
}

}  // namespace

void Level6Scene::Build(GameRun& run) {
    // Into the game: start, take a skill, drive for a moment.
    run.input().Click("Canvas/UI/MainBtns/btn_startGame");
    for (int i = 0; i < 30; ++i) run.Step();
    run.input().Click("Canvas/UI/SelectSkills/SkillsHolder/card_1");
    for (int i = 0; i < 180; ++i) run.Step();

    Scene& scene = run.scene();
    // The scene holds still from here: the tank stops where it is and the game places and clears
    // nothing, so every repetition draws the same objects.
    if (GameObject* player = scene.Find("Player")) Freeze(player);
    if (GameObject* gc = scene.Find("GameController")) Freeze(gc, true);
    const float tankZ = scene.Find("Player")->transform()->position().z;
    const char* enemies[] = {"Prefab/en_ATGUN", "Prefab/en_Bunker", "Prefab/en_Anti-tank_barrier",
                             "Prefab/en_ZeroFighter"};
    for (int i = 0; i < 60; ++i) {
        Vector3 at{float(i % 5) * 4.0f - 8.0f, i % 4 == 3 ? 6.0f : 0.0f, tankZ + 15.0f + float(i / 5) * 9.0f};
        GameObject* e =
            Resources::Instantiate(enemies[i % 4], scene, nullptr, at, Quaternion::Euler(0, 180, 0));
        if (e) Freeze(e);
    }
    const char* shotKinds[] = {"Prefab/Bullet_player", "Prefab/CannonBall", "Prefab/Bullet_enemy",
                               "Prefab/AT_rocket"};
    for (int i = 0; i < 150; ++i) {
        GameObject* s = Resources::Instantiate(shotKinds[i % 4], scene, nullptr, {}, Quaternion::identity());
        if (!s) continue;
        Freeze(s);
        Vector3 from{float(i % 10) * 1.6f - 8.0f, 1.5f, tankZ + float(i / 10) * 6.0f};
        Vector3 v = Vector3{std::sin(float(i)) * 0.2f, 0.0f, i % 4 >= 2 ? -1.0f : 1.0f}.normalized() * 40.0f;
        shots_.push_back({Handle<GameObject>(s), from, v, float(i % 30) / 30.0f});
    }
    const char* fx[] = {"Prefab/VFX/BigExplosionEffect", "Prefab/VFX/SmallExplosionEffect",
                        "Prefab/VFX/BulletImpactMetalEffect", "Prefab/VFX/BulletImpactStoneEffect"};
    for (int i = 0; i < 20; ++i)
        effects_.push_back(
            {fx[i % 4], {float(i % 5) * 4.0f - 8.0f, 1.0f, tankZ + 12.0f + float(i / 5) * 14.0f}, {}});
    for (int i = 0; i < 30; ++i) Frame(run);
}

void Level6Scene::Frame(GameRun& run) {
    const float dt = 1.0f / 60.0f;
    for (Shot& s : shots_) {
        s.age += dt;
        if (s.age > 0.8f) s.age = 0.0f;
        if (GameObject* go = s.go.get()) {
            go->transform()->SetPosition(s.from + s.velocity * s.age);
            go->transform()->SetRotation(Quaternion::LookRotation(s.velocity));
        }
    }
    for (Effect& e : effects_)
        if (!e.go)
            e.go = Handle<GameObject>(
                Resources::Instantiate(e.path, run.scene(), nullptr, e.at, Quaternion::identity()));
    run.Step();
}
