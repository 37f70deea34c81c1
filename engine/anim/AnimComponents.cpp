/*
 * Makes Animation known to the component registry it is given.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animation.h"
#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animation>();
}

}  // namespace engine
