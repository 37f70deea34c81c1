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
#elif __has_include("engine/ui/Canvas.h")
// Until the UI module registers its own kinds, they are listed here.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#define IRONLANE_LIST_UI_COMPONENTS 1
#endif
#if __has_include("engine/audio/AudioComponents.h")
#include "engine/audio/AudioComponents.h"
#define IRONLANE_HAS_AUDIO_COMPONENTS 1
#elif __has_include("engine/audio/AudioSource.h")
#include "engine/audio/AudioSource.h"
#include "engine/audio/LowPassFilter.h"
#define IRONLANE_LIST_AUDIO_COMPONENTS 1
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
#ifdef IRONLANE_LIST_UI_COMPONENTS
    registry.Register<Button>();
    registry.Register<Canvas>();
    registry.Register<FadeGroup>();
    registry.Register<Image>();
    registry.Register<Slider>();
    registry.Register<Text>();
    registry.Register<Toggle>();
    registry.Register<VerticalLayoutGroup>();
    registry.SetRectTransformFactory([](GameObject& go) -> Transform* { return RectTransform::Ensure(&go); },
                                     {Canvas::kKindName});
#endif
#ifdef IRONLANE_HAS_AUDIO_COMPONENTS
    RegisterAudioComponents(registry);
#endif
#ifdef IRONLANE_LIST_AUDIO_COMPONENTS
    registry.Register<AudioSource>();
    registry.Register<LowPassFilter>();
#endif
#ifdef IRONLANE_HAS_ANIM_COMPONENTS
    RegisterAnimComponents(registry);
#endif
}

}  // namespace engine
