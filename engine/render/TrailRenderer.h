#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/render/RenderHandle.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class RenderSync;

// A fading ribbon behind its moving object: a point is laid each frame while emitting, and a point
// `time` seconds old has faded out. Switching the component off clears the ribbon (a pooled shot
// starts clean). Data: "time", "width", "endWidthScale", "minVertexDistance", "color" (tint),
// "emitting", "material" (a Material resource; empty: an additive glow of the tint).
class TrailRenderer : public Behaviour {
    ENGINE_COMPONENT(TrailRenderer)
public:
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

    const std::string& material() const { return material_; }
    // Takes the material at a resource path (the shots' look is chosen by the tank's skills).
    void SetMaterial(const std::string& path);
    bool emitting() const { return emitting_; }
    void SetEmitting(bool on) { emitting_ = on; }
    // Forgets the points laid so far.
    void Clear();
    TrailHandle handle() const { return handle_; }

    float time = 0.25f;
    float width = 0.15f;
    float endWidthScale = 1.0f;
    float minVertexDistance = 0.1f;
    Color color = Color::white();

    // RenderSync's per-frame step at the game clock `now`.
    void SyncTrail(RenderSync& sync, float now);

private:
    void Push();

    std::string material_;
    std::string appliedMaterial_;
    bool emitting_ = true;
    TrailHandle handle_;
    RenderSync* sync_ = nullptr;
};

}  // namespace engine
