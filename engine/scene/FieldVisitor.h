#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

// A reference field to another scene object, seen through its object: lets loaders, cloners and
// dumps read and write typed pointer fields without knowing their types.
struct RefSlot {
    void* field = nullptr;  // the T* (or std::vector<T*>) member
    const char* kind = "";  // kind expected on the object ("GameObject", "Transform", ...)
    bool (*assign)(void* field, GameObject* go) = nullptr;  // false if the object has no such component
    GameObject* (*read)(void* field) = nullptr;
};

// Lists the serialised fields of a component once; loaders, dumps and clones all walk the same list.
// A component writes `v.Field("move_speed", move_speed);` for each field in its Reflect().
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vector2& v) = 0;
    virtual void Field(const char* name, Vector3& v) = 0;
    // Stored as Euler degrees in data files.
    virtual void Field(const char* name, Quaternion& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, std::vector<int>& v) = 0;
    virtual void Field(const char* name, std::vector<float>& v) = 0;
    virtual void Field(const char* name, std::vector<std::string>& v) = 0;
    virtual void Field(const char* name, std::vector<Vector3>& v) = 0;

    // A resource path ("Prefab/CannonBall"); `kind` says what it must name ("Template", "Sprite",
    // "AudioClip", "AudioMixer", "Material") so a loader can check it exists.
    virtual void Resource(const char* name, std::string& path, const char* kind) {
        (void)kind;
        Field(name, path);
    }
    virtual void Resources(const char* name, std::vector<std::string>& paths, const char* kind) {
        (void)kind;
        Field(name, paths);
    }

    // True for the dump, which shows the live state: a component then also lists what it holds only
    // while it runs (its pending tasks, weak handles). Loaders, copies and saved files never see
    // those fields.
    virtual bool showsRuntimeState() const { return false; }

    // Where the values being read come from ("file#/components/0"), for components that keep what
    // they read as an asset shared by every object read from the same place; empty otherwise.
    virtual std::string source() const { return std::string(); }

    // References to scene objects, stored as child paths in data files.
    virtual void Ref(const char* name, RefSlot slot) = 0;
    virtual void RefList(const char* name, RefSlot slot, std::vector<GameObject*>& current,
                         void (*assignAll)(void* field, const std::vector<GameObject*>& objects,
                                           bool& ok)) = 0;

    // Enumerations are stored as their integer value.
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    void Field(const char* name, E& e) {
        int i = static_cast<int>(e);
        Field(name, i);
        e = static_cast<E>(i);
    }

    template <class T>
    void Ref(const char* name, T*& field);
    template <class T>
    void RefList(const char* name, std::vector<T*>& field);
};

}  // namespace engine
