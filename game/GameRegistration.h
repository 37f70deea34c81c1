#pragma once
#include "engine/app/GameRun.h"

namespace engine {
class ComponentRegistry;
}

namespace ironlane {

// What the game brings to a run: its registration and its back key.
engine::GameRun::Setup GameSetup();

// Registers every component kind of the game with the data loader.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// Puts the game's class-wide state back to its start values (a fresh scene in tests).
void ResetGameClassState();

}  // namespace ironlane
