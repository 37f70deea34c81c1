#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonFormat.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

// A reference field met while reading: resolved once the whole hierarchy exists.
struct PendingRef {
    std::string jsonPath;
    RefSlot slot;
    bool list = false;
    std::vector<std::optional<std::string>> paths;  // nullopt for a null entry
    void (*assignAll)(void* field, const std::vector<GameObject*>& objects, bool& ok) = nullptr;
};

// A resource path met while reading: checked to exist once the file is read.
struct PendingResource {
    std::string jsonPath;
    std::string path;
    std::string kind;
};

// Sets a component's fields from a JSON object. Absent keys leave the field as it is; a value of the
// wrong type throws AssetError naming the file and the JSON path. Reference and resource fields are
// collected for the loader to resolve and check afterwards.
class JsonReadVisitor : public FieldVisitor {
public:
    JsonReadVisitor(const Json& object, std::string jsonPath, std::string file);

    // Throws for the first key that no field took ("unknown field"); `reserved` keys are the loader's.
    // `owner` names the component kind in the message.
    void CheckNoUnknownFields(const std::vector<std::string>& reserved, const std::string& owner) const;

    std::vector<PendingRef>& refs() { return refs_; }
    // Whether a field of this name was present (and so read).
    bool took(const char* name) const { return taken_.count(std::string_view(name)) > 0; }
    std::vector<PendingResource>& resources() { return resources_; }

    void Field(const char* name, bool& v) override;
    void Field(const char* name, int& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, Vector2& v) override;
    void Field(const char* name, Vector3& v) override;
    void Field(const char* name, Quaternion& v) override;
    void Field(const char* name, Color& v) override;
    void Field(const char* name, std::vector<int>& v) override;
    void Field(const char* name, std::vector<float>& v) override;
    void Field(const char* name, std::vector<std::string>& v) override;
    void Field(const char* name, std::vector<Vector3>& v) override;
    void Resource(const char* name, std::string& path, const char* kind) override;
    void Resources(const char* name, std::vector<std::string>& paths, const char* kind) override;
    // The file and the JSON path of the object being read.
    std::string source() const override { return file_ + "#" + path_; }
    void Ref(const char* name, RefSlot slot) override;
    void RefList(const char* name, RefSlot slot, std::vector<GameObject*>& current,
                 void (*assignAll)(void* field, const std::vector<GameObject*>& objects, bool& ok)) override;
    using FieldVisitor::Field;
    using FieldVisitor::Ref;
    using FieldVisitor::RefList;

    // Conversions shared with other readers of the same formats; false for a value of another shape.
    static bool ToFloat(const Json& j, float& out);
    static bool ToInt(const Json& j, int& out);
    static bool ToVector2(const Json& j, Vector2& out);
    static bool ToVector3(const Json& j, Vector3& out);
    // [x, y, z] Euler degrees, or [x, y, z, w] as written by exact copies.
    static bool ToRotation(const Json& j, Quaternion& out);
    // [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static bool ToColor(const Json& j, Color& out);

private:
    const Json* Take(const char* name);
    [[noreturn]] void Fail(const std::string& jsonPath, const std::string& message) const;
    std::string PathOf(const char* name) const { return JsonFormat::Child(path_, name); }
    template <class T, class Conv>
    void ReadList(const char* name, std::vector<T>& out, Conv conv, const char* expected);

    const Json& object_;
    std::string path_;
    std::string file_;
    std::set<std::string, std::less<>> taken_;
    std::vector<std::string> known_;
    std::vector<PendingRef> refs_;
    std::vector<PendingResource> resources_;
};

}  // namespace engine
