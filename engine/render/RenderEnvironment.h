#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

// The sun: one directional light.
struct DirectionalLight {
    Vector3 direction{0.35f, -1.0f, 0.45f};  // the way the light travels
    Color color{1.0f, 0.95f, 0.85f};
    float intensity = 0.85f;
    bool shadows = true;
    float shadowStrength = 0.65f;  // 0 no darkening, 1 full shadow
    float shadowDistance = 60.0f;  // shadows are drawn up to this far from the camera
    // The band of heights whose surfaces receive shadows: the ground and what stands on it. The
    // shadow map covers only the part of the view inside it; things above still cast.
    float shadowReceiverMinY = -1.0f;
    float shadowReceiverMaxY = 7.0f;
};

// Linear distance fog towards the horizon.
struct FogSettings {
    bool enabled = true;
    Color color{0.78f, 0.88f, 0.96f};
    float start = 40.0f;
    float end = 160.0f;
};

// The background: a vertical gradient from the horizon up to the zenith.
struct SkyGradient {
    Color top{0.25f, 0.52f, 0.9f};
    Color horizon{0.78f, 0.88f, 0.96f};
};

// A darkening of the screen's edges (hit flash). Intensity 0 draws nothing.
struct VignetteSettings {
    float intensity = 0.0f;
    Color color = Color::black();
    float smoothness = 0.45f;
};

// Everything of the 3D view that is not an object: light, ambient, fog, sky and vignette.
struct RenderEnvironment {
    DirectionalLight light;
    Color ambient{0.42f, 0.47f, 0.56f};
    FogSettings fog;
    SkyGradient sky;
    VignetteSettings vignette;
};

}  // namespace engine
