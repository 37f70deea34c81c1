#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/RenderHandle.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class RenderSync;

// A picture in the world at its object's pose: a quad of `size` (times the object's scale) in the
// object's x-y plane, or turned to the camera when it is a billboard. Data: "sprite" (a sprite
// path), "color", "size", "billboard", "additive".
class SpriteRenderer : public Behaviour {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

    std::string sprite;
    Color color = Color::white();
    Vector2 size{1.0f, 1.0f};
    bool billboard = false;
    bool additive = false;

    // RenderSync's per-frame step.
    void SyncPose(RenderSync& sync);
    SpriteHandle handle() const { return handle_; }

private:
    SpriteHandle handle_;
    RenderSync* sync_ = nullptr;
};

}  // namespace engine
