#include "units/TrailHook.h"

#include <cstring>

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"

namespace ironlane {

namespace {

// Reads or writes the one field "material" of a component and ignores the others.
class MaterialField : public engine::FieldVisitor {
public:
    MaterialField(std::string* write, std::string* read) : write_(write), read_(read) {}

    void Field(const char* name, std::string& v) override {
        if (std::strcmp(name, "material") != 0) return;
        if (write_) v = *write_;
        if (read_) *read_ = v;
    }
    void Resource(const char* name, std::string& path, const char* kind) override {
        (void)kind;
        Field(name, path);
    }
    void Field(const char*, bool&) override {}
    void Field(const char*, int&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, engine::Vector2&) override {}
    void Field(const char*, engine::Vector3&) override {}
    void Field(const char*, engine::Quaternion&) override {}
    void Field(const char*, engine::Color&) override {}
    void Field(const char*, std::vector<int>&) override {}
    void Field(const char*, std::vector<float>&) override {}
    void Field(const char*, std::vector<std::string>&) override {}
    void Field(const char*, std::vector<engine::Vector3>&) override {}
    void Ref(const char*, engine::RefSlot) override {}
    void RefList(const char*, engine::RefSlot, std::vector<engine::GameObject*>&,
                 void (*)(void*, const std::vector<engine::GameObject*>&, bool&)) override {}

private:
    std::string* write_;
    std::string* read_;
};

engine::Component* FindKind(engine::GameObject* go) {
    for (const auto& c : go->components())
        if (std::strcmp(c->kindName(), TrailHook::kKindName) == 0) return c.get();
    for (engine::Transform* child : go->transform()->children())
        if (engine::Component* c = FindKind(child->gameObject())) return c;
    return nullptr;
}

}  // namespace

TrailHook TrailHook::Find(engine::GameObject* go) {
    TrailHook hook;
    if (go) hook.trail_.Reset(FindKind(go));
    return hook;
}

void TrailHook::SetOn(bool on) const {
    if (auto* b = dynamic_cast<engine::Behaviour*>(trail_.get())) b->SetEnabled(on);
}

void TrailHook::SetMaterial(const std::string& material) const {
    engine::Component* c = trail_.get();
    if (!c) return;
    std::string value = material;
    MaterialField visitor(&value, nullptr);
    c->Reflect(visitor);
}

std::string TrailHook::material() const {
    std::string value;
    if (engine::Component* c = trail_.get()) {
        MaterialField visitor(nullptr, &value);
        c->Reflect(visitor);
    }
    return value;
}

}  // namespace ironlane
