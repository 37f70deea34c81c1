#pragma once

namespace engine {
class ComponentRegistry;
}

namespace ironlane {

// Registers every component kind of the game with the data loader.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// Puts the game's class-wide state back to its start values (a fresh scene in tests).
void ResetGameClassState();

}  // namespace ironlane
