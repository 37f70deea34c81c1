/*
 * Clamps the vignette intensity to 0..1 on both paths that write it, and keeps the component
 * listed in the scene's RenderSync between OnEnable and OnDisable. RenderSync reads the values
 * from there.
 */
#include "engine/render/PostProcessVolume.h"

#include <algorithm>

#include "engine/render/RenderSync.h"
#include "engine/scene/GameObject.h"

namespace engine {

void PostProcessVolume::Reflect(FieldVisitor& v) {
    v.Field("vignetteIntensity", intensity_);
    v.Field("vignetteColor", vignetteColor);
    v.Field("vignetteSmoothness", vignetteSmoothness);
    // Field gets the member itself, past the setter's clamp, so the range is restored here: 1.7
    // becomes 1.
    intensity_ = std::clamp(intensity_, 0.0f, 1.0f);
}

void PostProcessVolume::SetVignetteIntensity(float intensity) {
    intensity_ = std::clamp(intensity, 0.0f, 1.0f);
}

void PostProcessVolume::OnEnable() {
    gameObject()->scene()->Service<RenderSync>().Add(this);
    registered_ = true;
}

void PostProcessVolume::OnDisable() {
    if (registered_) gameObject()->scene()->Service<RenderSync>().Remove(this);
    registered_ = false;
}

PostProcessVolume* PostProcessVolume::main() {
    Scene* scene = Scene::current();
    return scene ? scene->Service<RenderSync>().volume() : nullptr;
}

}  // namespace engine
