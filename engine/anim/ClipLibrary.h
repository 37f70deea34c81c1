#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Scene.h"

namespace engine {

// The clips of one scene as assets: a clip is made once per source and shared by every Animation
// that plays it, so an event added to it at run time fires on all of them, those made later too.
// Two sources: a clip resource ("Anim/en_atk_rocket", its own file), shared by every template that
// names it; and the clip list written inline in a template, shared by every instance of that
// template (the same file and JSON path, the same text).
class ClipLibrary : public SceneService {
public:
    using ClipPtr = std::shared_ptr<AnimationClip>;
    // Reads the clip resource at a path into `out`; false with a reason.
    using Loader = std::function<bool(const std::string& path, AnimationClip& out, std::string& error)>;

    explicit ClipLibrary(Scene&) {}

    // The loader of clip resources for every scene (the assets layer installs it).
    static void SetLoader(Loader loader);

    // The clip resource at `path`, loaded on first use; nullptr with `error` if it cannot be read.
    ClipPtr Resource(const std::string& path, std::string& error);
    // The inline clip list `clips` read at `source` (a file and JSON path): parsed once per source and
    // text, then shared. False with `error` (a JSON path and a reason) on bad data.
    bool Inline(const std::string& source, const std::string& text, const nlohmann::json& clips,
                std::vector<ClipPtr>& out, std::string& error);

    size_t resourceCount() const { return resources_.size(); }

    // Parses a JSON array of clips into fresh, unshared clips.
    static bool Parse(const nlohmann::json& clips, std::vector<ClipPtr>& out, std::string& error);

private:
    struct InlineEntry {
        std::string text;
        std::vector<ClipPtr> clips;
    };
    std::map<std::string, ClipPtr> resources_;
    std::map<std::string, InlineEntry> inline_;
};

}  // namespace engine
