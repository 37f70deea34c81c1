#pragma once

namespace engine {

class ComponentRegistry;

// The scene's render components: MeshRenderer, Camera, Light, TrailRenderer, ParticleSystem,
// SpriteRenderer and PostProcessVolume (all GL-free, part of the headless engine).
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
