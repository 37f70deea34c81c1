/*
 * Registers the collider component types with the registry passed in, and keeps no state of its
 * own.
 */
#include "engine/assets/PhysicsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
}

}  // namespace engine
