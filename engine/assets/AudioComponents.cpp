/*
 * Adds the two sound component kinds to the given registry, each under its own kKindName.
 */
#include "engine/assets/AudioComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/LowPassFilter.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>();
    registry.Register<LowPassFilter>();
}

}  // namespace engine
