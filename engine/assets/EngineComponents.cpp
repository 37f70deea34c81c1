#include "engine/assets/EngineComponents.h"

#include "engine/assets/ComponentRegistry.h"

// Each module's registration, picked up as soon as the module provides it.
#if __has_include("engine/physics/PhysicsComponents.h")
#include "engine/physics/PhysicsComponents.h"
#define IRONLANE_HAS_PHYSICS_COMPONENTS 1
#endif
#if __has_include("engine/ui/UiComponents.h")
#include "engine/ui/UiComponents.h"
#define IRONLANE_HAS_UI_COMPONENTS 1
#endif
#if __has_include("engine/audio/AudioComponents.h")
#include "engine/audio/AudioComponents.h"
#define IRONLANE_HAS_AUDIO_COMPONENTS 1
#endif
#if __has_include("engine/anim/AnimComponents.h")
#include "engine/anim/AnimComponents.h"
#define IRONLANE_HAS_ANIM_COMPONENTS 1
#endif

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    (void)registry;
#ifdef IRONLANE_HAS_PHYSICS_COMPONENTS
    RegisterPhysicsComponents(registry);
#endif
#ifdef IRONLANE_HAS_UI_COMPONENTS
    RegisterUiComponents(registry);
#endif
#ifdef IRONLANE_HAS_AUDIO_COMPONENTS
    RegisterAudioComponents(registry);
#endif
#ifdef IRONLANE_HAS_ANIM_COMPONENTS
    RegisterAnimComponents(registry);
#endif
}

}  // namespace engine
