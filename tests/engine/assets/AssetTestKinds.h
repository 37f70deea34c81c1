#pragma once
// Component kinds and a scratch resources folder shared by the asset tests.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace assettest {

enum class FireMode { Single = 0, Burst = 1, Auto = 2 };

// Every kind of field the visitor knows, plus lifecycle counters.
class Gun : public engine::Behaviour {
    ENGINE_COMPONENT(Gun)
public:
    float shoot_intrv = 1.0f;
    int ammo = 10;
    bool auto_fire = false;
    std::string label;
    engine::Vector2 size2;
    engine::Vector3 offset;
    engine::Quaternion aim;
    engine::Color tint = engine::Color::white();
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> names;
    std::vector<engine::Vector3> points;
    std::string bullet;
    FireMode mode = FireMode::Single;
    engine::Transform* muzzle = nullptr;
    engine::GameObject* target = nullptr;
    std::vector<Gun*> others;
    int awakes = 0;
    int enables = 0;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("shoot_intrv", shoot_intrv);
        v.Field("ammo", ammo);
        v.Field("auto_fire", auto_fire);
        v.Field("label", label);
        v.Field("size2", size2);
        v.Field("offset", offset);
        v.Field("aim", aim);
        v.Field("tint", tint);
        v.Field("ints", ints);
        v.Field("floats", floats);
        v.Field("names", names);
        v.Field("points", points);
        v.Resource("bullet", bullet, "Template");
        v.Field("mode", mode);
        v.Ref("muzzle", muzzle);
        v.Ref("target", target);
        v.RefList("others", others);
    }
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

// A plain component with one field, to stand for kinds such as colliders.
class Marker : public engine::Component {
    ENGINE_COMPONENT(Marker)
public:
    int value = 0;
    void Reflect(engine::FieldVisitor& v) override { v.Field("value", value); }
};

// Stands for the UI module's rectangle.
class TestRect : public engine::Transform {
    ENGINE_COMPONENT(TestRect)
public:
    engine::Vector2 sizeDelta;
    void Reflect(engine::FieldVisitor& v) override {
        engine::Transform::Reflect(v);
        v.Field("sizeDelta", sizeDelta);
    }
};

// A component holding a canvas: its object and everything below get rectangles.
class TestCanvas : public engine::Component {
    ENGINE_COMPONENT(TestCanvas)
};

inline void RegisterTestKinds(engine::ComponentRegistry& r) {
    r.Register<Gun>();
    r.Register<Marker>();
    r.Register<TestCanvas>();
}

using testsupport::ScratchDir;

}  // namespace assettest
