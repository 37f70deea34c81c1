/*
 * Turns JSON material descriptions into Material values and caches them by resource path. Get
 * tries the cache, then asks the finder for a file and hands its text to Parse. Whatever comes of
 * that is cached, defaults included, so a failed path is not retried until Clear. The finder must
 * therefore be set before the first Get.
 */
#include "engine/render/MaterialLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

bool ReadColor(const Json& j, Color& out) {
    // Checks everything before writing, so a rejected value leaves the default colour in place.
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    for (const Json& e : j)
        if (!e.is_number()) return false;
    // Alpha defaults to opaque: [1, 0.5, 0] gives {1, 0.5, 0, 1}.
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}

}  // namespace

MaterialLibrary& MaterialLibrary::global() {
    static MaterialLibrary library;
    return library;
}

bool MaterialLibrary::Parse(std::string_view text, Material& out, std::string& error) {
    // The final false turns parse exceptions off; bad syntax comes back as a discarded value.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "expected a JSON object";
        return false;
    }
    // Filled locally and copied out only on success, so a failure leaves the caller's material
    // untouched. Get relies on this to fall back to defaults.
    Material m;
    if (j.contains("color") && !ReadColor(j["color"], m.color)) {
        error = "/color: expected [r, g, b] or [r, g, b, a]";
        return false;
    }
    if (j.contains("emissive") && !ReadColor(j["emissive"], m.emissive)) {
        error = "/emissive: expected [r, g, b]";
        return false;
    }
    if (j.contains("texture")) {
        if (!j["texture"].is_string()) {
            error = "/texture: expected a sprite path";
            return false;
        }
        m.texture = j["texture"].get<std::string>();
    }
    if (j.contains("unlit")) {
        if (!j["unlit"].is_boolean()) {
            error = "/unlit: expected true or false";
            return false;
        }
        m.unlit = j["unlit"].get<bool>();
    }
    if (j.contains("blend")) {
        const std::string b = j["blend"].is_string() ? j["blend"].get<std::string>() : "";
        if (b == "opaque")
            m.blend = BlendMode::Opaque;
        else if (b == "alpha")
            m.blend = BlendMode::Alpha;
        else if (b == "additive")
            m.blend = BlendMode::Additive;
        else {
            error = "/blend: expected \"opaque\", \"alpha\" or \"additive\"";
            return false;
        }
    }
    out = m;
    return true;
}

const Material& MaterialLibrary::Get(std::string_view path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;
    Material m;
    // An unset finder counts as no file, since calling an empty std::function would throw.
    if (auto file = finder_ ? finder_(path) : std::nullopt) {
        std::ifstream in(*file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!Parse(text.str(), m, error)) Log::Error(file->string() + ": " + error);
    } else {
        Log::Error("render: no material file for the resource \"" + std::string(path) + "\"");
    }
    // Map entries do not move on later inserts, so the returned reference holds until Clear.
    return cache_.emplace(std::string(path), m).first->second;
}

}  // namespace engine
