#pragma once

namespace engine {

class ComponentRegistry;

// Registers the physics module's component kinds: BoxCollider and SphereCollider.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
