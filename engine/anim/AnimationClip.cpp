/*
 * Converts clips to JSON and back, and keeps a clip's event list in time order. Reading goes
 * through small typed readers that stop at the first problem and report it as a JSON path with a
 * reason. The whole clip is built in a local object and handed over at the end, so a failed read
 * leaves the caller's clip as it was. Events read from data take the same AddEvent route as events
 * added later, and that is what keeps the list sorted.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Returns false in every case, so a caller can set the error and fail in one return statement.
// With an empty `where` the text starts with ": ", which lets a caller put its own path in front:
// "/2" gives "/2: expected an object".
bool Fail(std::string& error, const std::string& where, const char* what) {
    error = where + ": " + what;
    return false;
}

// An absent optional key is a success that leaves `out` untouched, so the caller's initial value
// serves as the default. A key present with null is not absent and fails the type check.
bool ReadString(const nlohmann::json& obj, const char* key, std::string& out, std::string& error,
                const std::string& at, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(error, at + "/" + key, "missing") : true;
    if (!it->is_string()) return Fail(error, at + "/" + key, "expected a string");
    out = it->get<std::string>();
    return true;
}

// Takes integers as well as fractions; both are narrowed to float.
bool ReadNumber(const nlohmann::json& obj, const char* key, float& out, std::string& error,
                const std::string& at, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(error, at + "/" + key, "missing") : true;
    if (!it->is_number()) return Fail(error, at + "/" + key, "expected a number");
    out = it->get<float>();
    return true;
}

// Accepts only true and false: 0 or 1 is an error. An absent key keeps the value the caller put in
// `out`.
bool ReadBool(const nlohmann::json& obj, const char* key, bool& out, std::string& error,
              const std::string& at) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return Fail(error, at + "/" + key, "expected true or false");
    out = it->get<bool>();
    return true;
}

}  // namespace

void AnimationClip::AddEvent(float time, std::string function) {
    // Finds the first event later than `time`, so an equal time goes behind those already there:
    // adding 1 to events at 0, 1, 2 inserts at index 2. The search relies on the list being sorted
    // already.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, AnimationEvent{time, std::move(function)});
}

nlohmann::json AnimationClip::ToJson() const {
    nlohmann::json j;
    j["name"] = name;
    j["length"] = length;
    j["loop"] = wrapMode == WrapMode::Loop;
    nlohmann::json cs = nlohmann::json::array();
    for (const AnimationBinding& b : curves) {
        nlohmann::json c;
        c["path"] = b.path;
        // Left out when empty because FromJson yields the same empty string for an absent key.
        if (!b.component.empty()) c["component"] = b.component;
        c["property"] = b.property;
        nlohmann::json keys = nlohmann::json::array();
        // Flattens the pairs: keys (0, 0) and (1, 2.5) become [0, 0, 1, 2.5].
        for (const Keyframe& k : b.curve.keys()) {
            keys.push_back(k.time);
            keys.push_back(k.value);
        }
        c["keys"] = std::move(keys);
        if (b.curve.smooth()) c["smooth"] = true;
        cs.push_back(std::move(c));
    }
    j["curves"] = std::move(cs);
    if (!events_.empty()) {
        nlohmann::json es = nlohmann::json::array();
        for (const AnimationEvent& e : events_) es.push_back({{"time", e.time}, {"function", e.function}});
        j["events"] = std::move(es);
    }
    return j;
}

bool AnimationClip::FromJson(const nlohmann::json& j, AnimationClip& out, std::string& error) {
    if (!j.is_object()) return Fail(error, "", "expected an object");
    AnimationClip clip;
    if (!ReadString(j, "name", clip.name, error, "", true)) return false;
    // Negative stands for "not given", so a negative length in the data also falls back to the
    // last key.
    float length = -1.0f;
    if (!ReadNumber(j, "length", length, error, "", false)) return false;
    bool loop = false;
    if (!ReadBool(j, "loop", loop, error, "")) return false;
    clip.wrapMode = loop ? WrapMode::Loop : WrapMode::Once;

    // Starting at 0 gives a clip without curves the length 0, and keys at negative times cannot
    // make it negative.
    float lastKey = 0.0f;
    if (auto it = j.find("curves"); it != j.end()) {
        if (!it->is_array()) return Fail(error, "/curves", "expected an array");
        for (size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& c = (*it)[i];
            std::string at = "/curves/" + std::to_string(i);
            if (!c.is_object()) return Fail(error, at, "expected an object");
            AnimationBinding b;
            if (!ReadString(c, "path", b.path, error, at, false)) return false;
            if (!ReadString(c, "component", b.component, error, at, false)) return false;
            if (!ReadString(c, "property", b.property, error, at, true)) return false;
            bool smooth = false;
            if (!ReadBool(c, "smooth", smooth, error, at)) return false;
            auto keys = c.find("keys");
            if (keys == c.end()) return Fail(error, at + "/keys", "missing");
            // An odd count would leave the last time without a value, and the loop below reads k +
            // 1. An empty array passes and makes a curve without keys.
            if (!keys->is_array() || keys->size() % 2 != 0)
                return Fail(error, at + "/keys", "expected time, value pairs");
            std::vector<Keyframe> ks;
            for (size_t k = 0; k < keys->size(); k += 2) {
                const auto& t = (*keys)[k];
                const auto& v = (*keys)[k + 1];
                if (!t.is_number() || !v.is_number())
                    return Fail(error, at + "/keys", "expected time, value pairs");
                ks.push_back({t.get<float>(), v.get<float>()});
            }
            b.curve = AnimationCurve(std::move(ks), smooth);
            // Read after the constructor has sorted the keys, so their order in the data does not
            // matter: [2, 0, 1, 5] gives 2.
            lastKey = std::max(lastKey, b.curve.lastTime());
            clip.curves.push_back(std::move(b));
        }
    }
    // A given length wins even when it is shorter than the last key. Event times play no part in
    // the default.
    clip.length = length >= 0.0f ? length : lastKey;

    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) return Fail(error, "/events", "expected an array");
        for (size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& e = (*it)[i];
            std::string at = "/events/" + std::to_string(i);
            if (!e.is_object()) return Fail(error, at, "expected an object");
            float time = 0.0f;
            std::string function;
            if (!ReadNumber(e, "time", time, error, at, true)) return false;
            if (!ReadString(e, "function", function, error, at, true)) return false;
            clip.AddEvent(time, std::move(function));
        }
    }
    out = std::move(clip);
    return true;
}

}  // namespace engine
