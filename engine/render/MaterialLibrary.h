#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

// Materials by resource path ("Material/Trail_shell" → resources/Material/Trail_shell.json), read
// once and kept. A material file holds any of:
//   {"color": [r, g, b, a], "emissive": [r, g, b], "texture": "UI/soft_circle", "unlit": true,
//    "blend": "opaque" | "alpha" | "additive"}
// A missing or broken file is logged once and reads as the plain default material.
class MaterialLibrary {
public:
    // Where a resource path's material file is, if there is one. The resource folders belong to
    // the assets layer above, which sets the finder when it registers the render components.
    using FileFinder = std::function<std::optional<std::filesystem::path>(std::string_view path)>;

    static MaterialLibrary& global();

    void SetFileFinder(FileFinder finder) { finder_ = std::move(finder); }

    const Material& Get(std::string_view path);
    // Parses a material description; false with `error` set when it is malformed.
    static bool Parse(std::string_view json, Material& out, std::string& error);
    void Clear() { cache_.clear(); }

private:
    std::map<std::string, Material, std::less<>> cache_;
    FileFinder finder_;
};

}  // namespace engine
