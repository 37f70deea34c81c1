#pragma once

namespace engine {

class ComponentRegistry;

// Registers every component kind the engine's modules provide. Transform is built in (the
// "transform" block of an object). The modules below assets know nothing of the registry: their
// kinds are registered from here, one engine/assets/<Module>Components.h per module declaring
// `void Register<Module>Components(ComponentRegistry&)` (PhysicsComponents.h →
// RegisterPhysicsComponents); this function calls each of them. A new module adds its file pair
// here and its call to EngineComponents.cpp.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
