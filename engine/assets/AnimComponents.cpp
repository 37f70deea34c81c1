/*
 * Registers the Animation component and installs the loader through which ClipLibrary turns a
 * resource path into a clip.
 */
#include "engine/assets/AnimComponents.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFormat.h"
#include "engine/assets/Resources.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animation>();
    // A clip resource is one clip's JSON; a clip without a name takes its file's.
    ClipLibrary::SetLoader([](const std::string& path, AnimationClip& out, std::string& error) {
        try {
            // Resolve and parse errors thrown as AssetError are caught below and become a false
            // result with a message, the same shape as a clip that FromJson rejects.
            const std::string file = Resources::global().Resolve(path, "AnimationClip").string();
            Json json = JsonFormat::ParseFile(file);
            // The default name is what follows the last slash: "Anim/walk" gives "walk", and a
            // path without a slash is used whole.
            if (json.is_object() && !json.contains("name"))
                json["name"] = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
            if (AnimationClip::FromJson(json, out, error)) return true;
            error = AssetError::DisplayName(file) + error;
        } catch (const AssetError& e) {
            error = e.what();
        }
        return false;
    });
}

}  // namespace engine
