#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// Screen effects of the view: the vignette (a darkening of the edges, the hit flash). The first
// enabled volume applies. Data: "vignetteIntensity" (0 draws nothing, 1 full), "vignetteColor",
// "vignetteSmoothness".
class PostProcessVolume : public Behaviour {
    ENGINE_COMPONENT(PostProcessVolume)
public:
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

    float vignetteIntensity() const { return intensity_; }
    void SetVignetteIntensity(float intensity);
    Color vignetteColor = Color::black();
    float vignetteSmoothness = 0.45f;

    // The scene's active volume, or nullptr.
    static PostProcessVolume* main();

private:
    float intensity_ = 0.0f;
    bool registered_ = false;
};

}  // namespace engine
