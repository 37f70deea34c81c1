#pragma once
// The layers the engine's tests name, registered the way a game names its own at set-up.
#include "engine/physics/Layers.h"

namespace testsupport {

constexpr int kPlayerLayer = 8;
constexpr int kEnemyLayer = 9;
constexpr int kFloorLayer = 10;

inline void RegisterProjectLayers() {
    engine::Layers::Register(kPlayerLayer, "Player");
    engine::Layers::Register(kEnemyLayer, "Enemy");
    engine::Layers::Register(kFloorLayer, "Floor");
}

}  // namespace testsupport
