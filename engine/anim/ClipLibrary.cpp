/*
 * Hands out shared clips from two caches, one keyed by resource path and one by inline source. A
 * miss loads or parses first and stores only on success, so a failure is not remembered and the
 * next call tries again. The loader is shared by all libraries, while the caches belong to each
 * library.
 */
#include "engine/anim/ClipLibrary.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {
// A function-local static is built on first use, so SetLoader works even during static
// initialisation.
ClipLibrary::Loader& GlobalLoader() {
    static ClipLibrary::Loader loader;
    return loader;
}
}  // namespace

void ClipLibrary::SetLoader(Loader loader) {
    GlobalLoader() = std::move(loader);
}

ClipLibrary::ClipPtr ClipLibrary::Resource(const std::string& path, std::string& error) {
    if (auto it = resources_.find(path); it != resources_.end()) return it->second;
    if (!GlobalLoader()) {
        error = "no loader for clip resources";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    if (!GlobalLoader()(path, *clip, error)) return nullptr;
    // The map and the caller hold the same clip, so a change made through one pointer shows
    // through the others.
    resources_[path] = clip;
    return clip;
}

bool ClipLibrary::Parse(const nlohmann::json& json, std::vector<ClipPtr>& out, std::string& error) {
    if (!json.is_array()) {
        error = ": expected an array of clips";
        return false;
    }
    std::vector<ClipPtr> loaded;
    for (size_t i = 0; i < json.size(); ++i) {
        auto c = std::make_shared<AnimationClip>();
        std::string why;
        if (!AnimationClip::FromJson(json[i], *c, why)) {
            // FromJson's text starts with a path or ": ", so the index fits in front: "/1" +
            // "/curves/0/keys: missing".
            error = "/" + std::to_string(i) + why;
            return false;
        }
        loaded.push_back(std::move(c));
    }
    out = std::move(loaded);
    return true;
}

bool ClipLibrary::Inline(const std::string& source, const std::string& text, const nlohmann::json& clips,
                         std::vector<ClipPtr>& out, std::string& error) {
    auto it = inline_.find(source);
    // The same source with other text (a file rewritten, a copy of a changed object) is a new asset.
    if (it != inline_.end() && it->second.text == text) {
        out = it->second.clips;
        return true;
    }
    std::vector<ClipPtr> parsed;
    if (!Parse(clips, parsed, error)) return false;
    // Replaces an entry with older text. Whoever still holds the old clips keeps them alive
    // through their shared pointers.
    inline_[source] = InlineEntry{text, parsed};
    out = std::move(parsed);
    return true;
}

}  // namespace engine
