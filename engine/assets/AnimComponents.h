#pragma once

namespace engine {

class ComponentRegistry;

// Registers the animation module's component kinds (Animation) for data files.
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
