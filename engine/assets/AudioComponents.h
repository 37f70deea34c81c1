#pragma once

namespace engine {

class ComponentRegistry;

// Registers the audio module's component kinds: AudioSource and LowPassFilter.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
