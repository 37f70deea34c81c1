#include "engine/assets/EngineComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterPhysicsComponents(registry);
    RegisterUiComponents(registry);
    RegisterAudioComponents(registry);
    RegisterAnimComponents(registry);
    RegisterRenderComponents(registry);
}

}  // namespace engine
