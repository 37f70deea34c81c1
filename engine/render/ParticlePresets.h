#pragma once
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/render/ParticleEmitterDesc.h"
#include "engine/scene/Scene.h"

namespace engine {

// The particle looks a scene's effects play, by resource path ("Particle/Explosion" →
// resources/Particle/Explosion.json): a look is the game's data, read on first use through the
// loader the assets layer installs and kept for the scene. A look can also be added by hand.
// A look file holds any of ParticleEmitterDesc's fields (the rest keep their defaults):
//   {"burstCount": 40, "rate": 0, "duration": 0, "loop": false, "lifetime": [min, max],
//    "speed": [min, max], "size": [min, max], "endSizeScale": 1.8, "startColor": [r, g, b, a],
//    "startColorAlt": [r, g, b, a], "endColor": [r, g, b, a], "gravity": [x, y, z], "drag": 3,
//    "coneAngle": 180, "radius": 0.3, "blend": "additive" | "alpha" | "opaque", "texture": ""}
class ParticlePresets : public SceneService {
public:
    // Reads the look at a resource path into `out`; false with a reason.
    using Loader = std::function<bool(const std::string& path, ParticleEmitterDesc& out, std::string& error)>;

    explicit ParticlePresets(Scene&) {}

    // The loader of look files for every scene.
    static void SetLoader(Loader loader);

    void Add(const std::string& path, const ParticleEmitterDesc& look);
    // The look at `path`, loaded on first use; nullptr with `error` if it cannot be read (a
    // broken look is read once: later asks get the same error).
    const ParticleEmitterDesc* Find(const std::string& path, std::string& error);

    // Parses a look: an object of the fields above; an unknown key or a value of the wrong form
    // is an error naming its JSON path ("/speed: expected [min, max]").
    static bool FromJson(const nlohmann::json& j, ParticleEmitterDesc& out, std::string& error);

private:
    std::map<std::string, ParticleEmitterDesc, std::less<>> looks_;
    std::map<std::string, std::string, std::less<>> failed_;  // path → why it cannot be read
};

}  // namespace engine
