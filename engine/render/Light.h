#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// The sun: a directional light shining along its object's +z. The first enabled light lights the
// scene. Data: "color", "intensity", "shadows", "shadowStrength", "ambient" (the sky's fill light).
class Light : public Behaviour {
    ENGINE_COMPONENT(Light)
public:
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

    Color color = {1.0f, 0.95f, 0.85f, 1.0f};
    float intensity = 0.85f;
    bool shadows = true;
    float shadowStrength = 0.65f;
    Color ambient = {0.42f, 0.47f, 0.56f, 1.0f};

private:
    bool registered_ = false;
};

}  // namespace engine
