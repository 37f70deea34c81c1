/*
 * Finds particle looks by path and remembers both the loaded ones and the failures. Find checks
 * the looks, then the failures, and only then calls the loader shared by all instances, so a path
 * reaches the loader at most once per instance. FromJson turns a JSON object into a look: it hands
 * each key to ReadField, which sets one field of a default description or gives the reason it
 * refused.
 */
#include "engine/render/ParticlePresets.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// A function-local static is built on the first call, so SetLoader works even when it runs during
// another file's static initialisation.
ParticlePresets::Loader& TheLoader() {
    static ParticlePresets::Loader loader;
    return loader;
}

// Accepts only an array of exactly `count` numbers. Elements before a bad one are already written
// by then, so `out` is to be used only on true.
bool Numbers(const Json& j, size_t count, float* out) {
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Returns false so that a check can record its reason and leave in one statement.
bool Fail(std::string& why, const char* message) {
    why = message;
    return false;
}

bool ReadField(const std::string& key, const Json& v, ParticleEmitterDesc& d, std::string& why) {
    // Scratch for the array forms, sized for a colour's four values. The field itself is assigned
    // only after the whole array has passed.
    float f[4];
    auto number = [&](float& out) {
        if (!v.is_number()) return Fail(why, "expected a number");
        out = v.get<float>();
        return true;
    };
    auto range = [&](FloatRange& out) {
        if (!Numbers(v, 2, f)) return Fail(why, "expected [min, max]");
        out = {f[0], f[1]};
        return true;
    };
    auto color = [&](Color& out) {
        if (!Numbers(v, 4, f)) return Fail(why, "expected [r, g, b, a]");
        out = {f[0], f[1], f[2], f[3]};
        return true;
    };
    if (key == "burstCount") {
        // The type test comes first because get throws on a value that is not a number, and the
        // range is checked in 64 bits before the value is narrowed to int.
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 100000)
            return Fail(why, "expected a whole number from 0 to 100000");
        d.burstCount = v.get<int>();
        return true;
    }
    if (key == "loop") {
        if (!v.is_boolean()) return Fail(why, "expected true or false");
        d.loop = v.get<bool>();
        return true;
    }
    if (key == "texture") {
        if (!v.is_string()) return Fail(why, "expected a sprite path");
        d.texture = v.get<std::string>();
        return true;
    }
    if (key == "gravity") {
        if (!Numbers(v, 3, f)) return Fail(why, "expected [x, y, z]");
        d.gravity = {f[0], f[1], f[2]};
        return true;
    }
    if (key == "blend") {
        const std::string b = v.is_string() ? v.get<std::string>() : "";
        if (b == "additive")
            d.blend = BlendMode::Additive;
        else if (b == "alpha")
            d.blend = BlendMode::Alpha;
        else if (b == "opaque")
            d.blend = BlendMode::Opaque;
        else
            return Fail(why, "expected \"additive\", \"alpha\" or \"opaque\"");
        return true;
    }
    if (key == "rate") return number(d.rate);
    if (key == "duration") return number(d.duration);
    if (key == "endSizeScale") return number(d.endSizeScale);
    if (key == "drag") return number(d.drag);
    if (key == "coneAngle") return number(d.coneAngle);
    if (key == "radius") return number(d.radius);
    if (key == "lifetime") return range(d.lifetime);
    if (key == "speed") return range(d.speed);
    if (key == "size") return range(d.size);
    if (key == "startColor") return color(d.startColor);
    if (key == "startColorAlt") return color(d.startColorAlt);
    if (key == "endColor") return color(d.endColor);
    why = "unknown key";
    return false;
}

}  // namespace

void ParticlePresets::SetLoader(Loader loader) {
    TheLoader() = std::move(loader);
}

void ParticlePresets::Add(const std::string& path, const ParticleEmitterDesc& look) {
    // A path sits in at most one of the two maps, so supplying a look by hand also drops its
    // recorded failure.
    looks_[path] = look;
    failed_.erase(path);
}

// The result points into a std::map node, so it stays valid while other paths are loaded; Add on
// the same path overwrites the look in place.
const ParticleEmitterDesc* ParticlePresets::Find(const std::string& path, std::string& error) {
    if (auto it = looks_.find(path); it != looks_.end()) return &it->second;
    if (auto it = failed_.find(path); it != failed_.end()) {
        error = it->second;
        return nullptr;
    }
    ParticleEmitterDesc look;
    if (!TheLoader()) {
        error = "no particle look \"" + path + "\" (nothing loads look files)";
    } else if (TheLoader()(path, look, error)) {
        return &looks_.emplace(path, look).first->second;
    }
    // A missing loader is remembered as a failure too, so SetLoader has to run before the first
    // Find of a path.
    failed_[path] = error;
    return nullptr;
}

bool ParticlePresets::FromJson(const Json& j, ParticleEmitterDesc& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected a JSON object";
        return false;
    }
    // Filled as a local, so `out` keeps its old content when any key fails.
    ParticleEmitterDesc d;
    for (const auto& [key, value] : j.items()) {
        std::string why;
        if (!ReadField(key, value, d, why)) {
            // For example, {"drag": true} yields "/drag: expected a number".
            error = "/" + key + ": " + why;
            return false;
        }
    }
    out = d;
    return true;
}

}  // namespace engine
