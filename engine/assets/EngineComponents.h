#pragma once

namespace engine {

class ComponentRegistry;

// Registers every component kind the engine's modules provide. Transform is built in (the
// "transform" block of an object). Each module with components offers
// engine/<module>/<Module>Components.h declaring `void Register<Module>Components(ComponentRegistry&)`
// (PhysicsComponents.h → RegisterPhysicsComponents); this function calls each of them. A new
// module adds its include and its call to EngineComponents.cpp. Only modules of the headless
// engine library belong here; the render components are GL-free and part of it (the GL side of
// engine/render and engine/platform are not).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
