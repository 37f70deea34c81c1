/*
 * Registers the render component types and connects two render-side libraries to the resource
 * folders. Materials and particle presets are looked up through callbacks, so a path is resolved
 * when a callback runs, not at registration. Both callbacks go through the global resources,
 * whichever registry is passed in.
 */
#include "engine/assets/RenderComponents.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFormat.h"
#include "engine/assets/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>();
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<TrailRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<SpriteRenderer>();
    registry.Register<PostProcessVolume>();
    // Materials are resources ("Material/Trail_shell" → resources/Material/Trail_shell.json).
    MaterialLibrary::global().SetFileFinder(
        [](std::string_view path) { return Resources::global().Find(path, "Material"); });
    // A particle look is one JSON file of the game's resources.
    ParticlePresets::SetLoader([](const std::string& path, ParticleEmitterDesc& out, std::string& error) {
        try {
            // Resolve throws when the path is bad or no file matches, and the catch below turns
            // that into the loader's false-and-message result.
            const std::string file = Resources::global().Resolve(path, "ParticlePreset").string();
            if (ParticlePresets::FromJson(JsonFormat::ParseFile(file), out, error)) return true;
            // FromJson's own message gets the file name in front, so the reader can tell which
            // preset failed.
            error = AssetError::DisplayName(file) + error;
        } catch (const AssetError& e) {
            error = e.what();
        }
        return false;
    });
}

}  // namespace engine
