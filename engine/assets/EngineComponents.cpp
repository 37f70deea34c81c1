/*
 * Runs the registration function of each engine module on one registry, so a single call makes all
 * their component kinds available to data files.
 */
#include "engine/assets/EngineComponents.h"

#include "engine/assets/AnimComponents.h"
#include "engine/assets/AudioComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PhysicsComponents.h"
#include "engine/assets/RenderComponents.h"
#include "engine/assets/UiComponents.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterPhysicsComponents(registry);
    RegisterUiComponents(registry);
    RegisterAudioComponents(registry);
    RegisterAnimComponents(registry);
    RegisterRenderComponents(registry);
}

}  // namespace engine
