// What one copy costs, for each kind of object the game makes anew while it plays: kill-hint lines
// and skill-icon copies (copies of a scene object), effects, the message pop-up, the upgrade
// station, enemies and shots (instances of templates; enemies and shots when their pool has no
// spare one). The real game is loaded headless and a game started; each kind is then made many
// times over (after two warm-up copies), counting the heap allocations and the time of each make.
// One line per kind:
//   copies kind=… allocs_per_copy=… min=… max=… us_per_copy=…
// Arguments: [copies per kind]; BENCH_COPIES does the same. BENCH_ALLOC_TRACE=KIND prints the call
// stack (binary+offset, for addr2line) of each allocation of one copy of that kind.
#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/app/GameRun.h"
#include "engine/assets/ObjectCloner.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameRegistration.h"
#include "ui/NowSkill_state.h"
#include "ui/PlayerKillHint.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

template <class T>
T* FindBehaviour(Scene& scene) {
    for (GameObject* go : scene.allObjects())
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

// The call stacks of one copy's allocations, in fixed storage (it runs inside operator new).
struct Tracer {
    static constexpr int kDepth = 16, kMax = 512;
    static inline void* stacks[kMax][kDepth];
    static inline int depth[kMax];
    static inline int count = 0;
    static inline bool inside = false;
    static void OnAllocation(std::size_t) {
        if (inside || count >= kMax) return;
        inside = true;
        depth[count] = backtrace(stacks[count], kDepth);
        ++count;
        inside = false;
    }
    static void Print() {
        for (int i = 0; i < count; ++i) {
            std::fprintf(stderr, "== allocation %d\n", i);
            std::fflush(stderr);
            backtrace_symbols_fd(stacks[i], depth[i], 2);
        }
    }
};

struct Kind {
    std::string name;
    std::function<GameObject*()> make;
};

}  // namespace

int main(int argc, char** argv) {
    long copies = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (copies <= 0)
        if (const char* e = std::getenv("BENCH_COPIES")) copies = std::strtol(e, nullptr, 10);
    if (copies <= 0) copies = 40;

    Log::SetEcho(false);
    Log::SetFilePath("");
    GameOptions options;
    options.headless = true;
    options.seed = 4;
    GameRun run(options, ironlane::RegisterGameComponents);
    run.LoadScene();
    // Into a game, as a player: start, take a skill, drive for a moment.
    run.input().Click("Canvas/UI/MainBtns/btn_startGame");
    for (int i = 0; i < 30; ++i) run.Step();
    run.input().Click("Canvas/UI/SelectSkills/SkillsHolder/card_1");
    for (int i = 0; i < 120; ++i) run.Step();

    Scene& scene = run.scene();
    auto* hints = FindBehaviour<ironlane::PlayerKillHint>(scene);
    auto* icons = FindBehaviour<ironlane::NowSkill_state>(scene);
    GameObject* canvas = scene.Find("Canvas");
    Transform* mask = hints ? hints->transform()->Find("mask") : nullptr;  // the hint line copied
    if (!mask || !icons || !icons->_skill || !canvas) {
        std::printf("the scene lacks the kill hints, the skills bar or the canvas\n");
        return 1;
    }
    const Vector3 at{0, 0, 40};
    auto instance = [&](const char* path, Transform* parent, bool posed) {
        return std::function<GameObject*()>([&scene, path, parent, posed, at] {
            return posed ? Resources::Instantiate(path, scene, parent, at, Quaternion::identity())
                         : Resources::Instantiate(path, scene, parent);
        });
    };
    const std::vector<Kind> kinds = {
        {"hint_line", [&] { return ObjectCloner::Clone(mask->gameObject(), hints->transform()); }},
        {"skill_icon", [&] { return ObjectCloner::Clone(icons->_skill, icons->transform()); }},
        {"msg_pop", instance("Prefab/UI/MsgPop", canvas->transform(), false)},
        {"hp_bar", instance("Prefab/UI/hpBar", canvas->transform(), false)},
        {"fx_big_explosion", instance("Prefab/VFX/BigExplosionEffect", nullptr, true)},
        {"fx_small_explosion", instance("Prefab/VFX/SmallExplosionEffect", nullptr, true)},
        {"fx_impact_metal", instance("Prefab/VFX/BulletImpactMetalEffect", nullptr, true)},
        {"fx_impact_stone", instance("Prefab/VFX/BulletImpactStoneEffect", nullptr, true)},
        {"upgrade_station", instance("Prefab/UpgradeStation", nullptr, true)},
        {"enemy_atgun", instance("Prefab/en_ATGUN", nullptr, true)},
        {"enemy_bunker", instance("Prefab/en_Bunker", nullptr, true)},
        {"enemy_barrier", instance("Prefab/en_Anti-tank_barrier", nullptr, true)},
        {"enemy_fighter", instance("Prefab/en_ZeroFighter", nullptr, true)},
        {"shot_cannonball", instance("Prefab/CannonBall", nullptr, true)},
        {"shot_mg_player", instance("Prefab/Bullet_player", nullptr, true)},
        {"shot_mg_enemy", instance("Prefab/Bullet_enemy", nullptr, true)},
        {"shot_rocket", instance("Prefab/AT_rocket", nullptr, true)},
    };

    const char* traced = std::getenv("BENCH_ALLOC_TRACE");
    if (traced) {
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder now, not inside operator new
    }
    int failures = 0;
    for (const Kind& k : kinds) {
        std::vector<long long> allocs;
        double us = 0;
        for (long i = 0; i < copies + 2; ++i) {
            const bool trace = traced && k.name == traced && i == 2;
            if (trace) bench::g_onAllocation = Tracer::OnAllocation;
            const long long a0 = bench::Allocations();
            const Clock::time_point t0 = Clock::now();
            GameObject* go = k.make();
            const Clock::time_point t1 = Clock::now();
            const long long a = bench::Allocations() - a0;
            bench::g_onAllocation = nullptr;
            if (trace) Tracer::Print();
            if (!go) {
                ++failures;
                std::printf("%s: no copy made\n", k.name.c_str());
                break;
            }
            if (i >= 2) {  // the first makes read the file and fill caches
                allocs.push_back(a);
                us += std::chrono::duration<double, std::micro>(t1 - t0).count();
            }
            scene.Destroy(go);
            scene.FlushDestroyed();
        }
        if (allocs.empty()) continue;
        long long sum = 0;
        for (long long a : allocs) sum += a;
        std::printf("copies kind=%s allocs_per_copy=%.1f min=%lld max=%lld us_per_copy=%.1f\n",
                    k.name.c_str(), double(sum) / double(allocs.size()),
                    *std::min_element(allocs.begin(), allocs.end()),
                    *std::max_element(allocs.begin(), allocs.end()), us / double(allocs.size()));
    }
    return failures ? 1 : 0;
}
