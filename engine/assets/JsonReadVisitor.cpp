/*
 * Fills fields from one JSON object as a component's Reflect names them, checking the shape of
 * each value on the way. Every lookup goes through Take, which records which names were asked for
 * and which were present; CheckNoUnknownFields uses both records, so it has to run after the
 * fields have been visited. Plain values are set at once, while references and resource paths are
 * also or only queued in refs_ and resources_ with their JSON paths, to be dealt with by the
 * caller. The static conversions return false for a bad value, and the field methods turn that
 * into an AssetError.
 */
#include "engine/assets/JsonReadVisitor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"

namespace engine {
namespace {

// Takes either letter case; -1 marks a character that is not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length must match exactly, which is how callers tell 3 numbers from 4. A bad element leaves
// the earlier ones already written to `out`, so callers pass a local array and copy it over on
// success.
bool FloatsOf(const Json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!JsonReadVisitor::ToFloat(j[i], out[i])) return false;
    return true;
}

}  // namespace

// The object is held by reference, so it must outlive the visitor. Fail may be called here because
// path_ and file_ are already initialised.
JsonReadVisitor::JsonReadVisitor(const Json& object, std::string jsonPath, std::string file)
    : object_(object), path_(std::move(jsonPath)), file_(std::move(file)) {
    if (!object_.is_object())
        Fail(path_, std::string("expected an object, found ") + JsonFormat::TypeName(object_));
}

void JsonReadVisitor::Fail(const std::string& jsonPath, const std::string& message) const {
    throw AssetError(file_, jsonPath, message);
}

const Json* JsonReadVisitor::Take(const char* name) {
    // The name is noted even when the key is absent, so that an unknown-field message can list
    // every name the component asked for; taken_ gets the name only if the key is there. The
    // returned pointer points into object_.
    known_.emplace_back(name);
    auto it = object_.find(name);
    if (it == object_.end()) return nullptr;
    taken_.insert(name);
    return &*it;
}

void JsonReadVisitor::CheckNoUnknownFields(const std::vector<std::string>& reserved,
                                           const std::string& owner) const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        const std::string& key = it.key();
        // A key passes if a field took it or the loader reserves it. Otherwise the message lists
        // the asked names followed by the reserved ones, for example: unknown field "sped" of
        // Mover (known: speed, type).
        if (taken_.count(key) || std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        std::string msg = "unknown field \"" + key + "\" of " + owner;
        std::vector<std::string> names = known_;
        names.insert(names.end(), reserved.begin(), reserved.end());
        if (!names.empty()) {
            msg += " (known:";
            for (size_t i = 0; i < names.size(); ++i) msg += (i ? ", " : " ") + names[i];
            msg += ")";
        }
        Fail(JsonFormat::Child(path_, key), msg);
    }
}

bool JsonReadVisitor::ToFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // The limit is the largest finite float. A double beyond it, such as 1e39, cannot be held by a
    // float, and casting it would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > 3.4028234663852886e38) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonReadVisitor::ToInt(const Json& j, int& out) {
    if (j.is_number_integer()) {
        // The library keeps non-negative integers as unsigned, so they are compared as unsigned:
        // read as long long, 18446744073709551615 could turn into -1 and pass the range check.
        if (j.is_number_unsigned()) {
            auto u = j.get<unsigned long long>();
            if (u > static_cast<unsigned long long>(INT_MAX)) return false;
            out = static_cast<int>(u);
            return true;
        }
        auto i = j.get<long long>();
        if (i < INT_MIN || i > INT_MAX) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (j.is_number_float()) {
        // 3.0 is a fine way to write 3; 3.5 is not an integer.
        double d = j.get<double>();
        // The range is tested before the cast because converting an out-of-range double to int is
        // undefined; 3e9 is whole but is refused here.
        if (!std::isfinite(d) || d != std::floor(d) || d < INT_MIN || d > INT_MAX) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool JsonReadVisitor::ToVector2(const Json& j, Vector2& out) {
    float f[2];
    if (!FloatsOf(j, 2, f)) return false;
    out = {f[0], f[1]};
    return true;
}

bool JsonReadVisitor::ToVector3(const Json& j, Vector3& out) {
    float f[3];
    if (!FloatsOf(j, 3, f)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

// The array length picks the form: 3 numbers are Euler angles, 4 are a quaternion. The quaternion
// is normalised, so [0, 0, 0, 2] reads as [0, 0, 0, 1]. One whose squared length is below 1e-12 (a
// length under 0.000001) is refused, as it gives no usable direction.
bool JsonReadVisitor::ToRotation(const Json& j, Quaternion& out) {
    float f[4];
    if (FloatsOf(j, 3, f)) {
        out = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    if (FloatsOf(j, 4, f)) {
        Quaternion q{f[0], f[1], f[2], f[3]};
        if (Quaternion::Dot(q, q) < 1e-12f) return false;
        out = q.normalized();
        return true;
    }
    return false;
}

bool JsonReadVisitor::ToColor(const Json& j, Color& out) {
    // Alpha starts at 1, so the forms without it, [r, g, b] and "#RRGGBB", come out opaque.
    float f[4] = {0, 0, 0, 1};
    if (FloatsOf(j, 3, f) || FloatsOf(j, 4, f)) {
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // Each step reads the two digits after position i, and i / 2 is the channel. "#FF8000"
        // runs with i = 0, 2, 4 and gives 255/255 = 1, 128/255 = about 0.502 and 0; the
        // 9-character form takes one more step, for alpha.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            f[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    return false;
}

void JsonReadVisitor::Field(const char* name, bool& v) {
    if (const Json* j = Take(name)) {
        if (!j->is_boolean()) Fail(PathOf(name), "expected true or false");
        v = j->get<bool>();
    }
}

void JsonReadVisitor::Field(const char* name, int& v) {
    if (const Json* j = Take(name))
        if (!ToInt(*j, v)) Fail(PathOf(name), "expected an integer");
}

void JsonReadVisitor::Field(const char* name, float& v) {
    if (const Json* j = Take(name))
        if (!ToFloat(*j, v)) Fail(PathOf(name), "expected a number");
}

void JsonReadVisitor::Field(const char* name, std::string& v) {
    if (const Json* j = Take(name)) {
        if (!j->is_string()) Fail(PathOf(name), "expected a string");
        v = j->get<std::string>();
    }
}

void JsonReadVisitor::Field(const char* name, Vector2& v) {
    if (const Json* j = Take(name))
        if (!ToVector2(*j, v)) Fail(PathOf(name), "expected an array of 2 numbers");
}

void JsonReadVisitor::Field(const char* name, Vector3& v) {
    if (const Json* j = Take(name))
        if (!ToVector3(*j, v)) Fail(PathOf(name), "expected an array of 3 numbers");
}

void JsonReadVisitor::Field(const char* name, Quaternion& v) {
    if (const Json* j = Take(name))
        if (!ToRotation(*j, v)) Fail(PathOf(name), "expected Euler angles: an array of 3 numbers");
}

void JsonReadVisitor::Field(const char* name, Color& v) {
    if (const Json* j = Take(name))
        if (!ToColor(*j, v)) Fail(PathOf(name), "expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
}

// Reads into a separate vector and moves it over at the end, so a bad element throws with the
// field still holding its old list. An absent key also leaves the list alone, while an empty array
// empties it. The error for a bad element names its index, as in "/points/2".
template <class T, class Conv>
void JsonReadVisitor::ReadList(const char* name, std::vector<T>& out, Conv conv, const char* expected) {
    const Json* j = Take(name);
    if (!j) return;
    if (!j->is_array()) Fail(PathOf(name), std::string("expected an array of ") + expected);
    std::vector<T> values;
    values.reserve(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        T item{};
        if (!conv((*j)[i], item))
            Fail(JsonFormat::Child(PathOf(name), i), std::string("expected ") + expected);
        values.push_back(std::move(item));
    }
    out = std::move(values);
}

void JsonReadVisitor::Field(const char* name, std::vector<int>& v) {
    ReadList(name, v, ToInt, "integers");
}

void JsonReadVisitor::Field(const char* name, std::vector<float>& v) {
    ReadList(name, v, ToFloat, "numbers");
}

void JsonReadVisitor::Field(const char* name, std::vector<std::string>& v) {
    ReadList(
        name, v,
        [](const Json& j, std::string& s) {
            if (!j.is_string()) return false;
            s = j.get<std::string>();
            return true;
        },
        "strings");
}

void JsonReadVisitor::Field(const char* name, std::vector<Vector3>& v) {
    ReadList(name, v, ToVector3, "arrays of 3 numbers");
}

void JsonReadVisitor::Resource(const char* name, std::string& path, const char* kind) {
    Field(name, path);
    // Without the taken_ test, a default path already in the field would be queued as if the file
    // had named it. An empty path means no resource and is not queued.
    if (taken_.count(name) && !path.empty()) resources_.push_back({PathOf(name), path, kind});
}

void JsonReadVisitor::Resources(const char* name, std::vector<std::string>& paths, const char* kind) {
    Field(name, paths);
    if (!taken_.count(name)) return;
    // Empty entries are skipped, but the JSON path uses the entry's place in the full list, so an
    // error points at the right element.
    for (size_t i = 0; i < paths.size(); ++i)
        if (!paths[i].empty()) resources_.push_back({JsonFormat::Child(PathOf(name), i), paths[i], kind});
}

// The field itself is not touched here, since the object it names may not exist yet. An absent key
// queues nothing, which leaves the field as it is; an explicit null queues one nullopt entry, so
// the two cases stay distinct.
void JsonReadVisitor::Ref(const char* name, RefSlot slot) {
    const Json* j = Take(name);
    if (!j) return;
    PendingRef r;
    r.jsonPath = PathOf(name);
    r.slot = slot;
    if (j->is_string())
        r.paths.emplace_back(j->get<std::string>());
    else if (j->is_null())
        r.paths.emplace_back(std::nullopt);
    else
        Fail(r.jsonPath, "expected an object path (a string) or null");
    refs_.push_back(std::move(r));
}

void JsonReadVisitor::RefList(const char* name, RefSlot slot, std::vector<GameObject*>& current,
                              void (*assignAll)(void* field, const std::vector<GameObject*>& objects,
                                                bool& ok)) {
    (void)current;
    const Json* j = Take(name);
    if (!j) return;
    PendingRef r;
    r.jsonPath = PathOf(name);
    r.slot = slot;
    r.list = true;
    r.assignAll = assignAll;
    if (!j->is_array()) Fail(r.jsonPath, "expected an array of object paths");
    // Null entries are kept as nullopt so that the later entries keep their places. An empty array
    // still queues a PendingRef with no paths, unlike an absent key.
    for (size_t i = 0; i < j->size(); ++i) {
        const Json& e = (*j)[i];
        if (e.is_string())
            r.paths.emplace_back(e.get<std::string>());
        else if (e.is_null())
            r.paths.emplace_back(std::nullopt);
        else
            Fail(JsonFormat::Child(r.jsonPath, i), "expected an object path (a string) or null");
    }
    refs_.push_back(std::move(r));
}

}  // namespace engine
