#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveKind.h"
#include "engine/render/RenderHandle.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class RenderSync;

// Draws one procedural primitive at its object's world pose (position, rotation, scale), so a
// model is a tree of these. Data: "primitive" ("Box", "Cylinder", "Sphere", "Cone", "Plane",
// "Quad"), "color", "emissive", "texture" (a sprite path), "unlit", "castShadows", "blend"
// ("opaque", "alpha", "additive").
class MeshRenderer : public Behaviour {
    ENGINE_COMPONENT(MeshRenderer)
public:
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

    PrimitiveKind primitive() const { return kind_; }
    void SetPrimitive(PrimitiveKind kind);
    const Material& material() const { return material_; }
    void SetMaterial(const Material& m);
    void SetColor(Color c);
    bool castShadows() const { return castShadows_; }
    MeshHandle handle() const { return handle_; }

    // RenderSync's per-frame step: the pose when the transform has moved.
    void SyncPose(RenderSync& sync);

    static bool ParsePrimitive(const std::string& name, PrimitiveKind& out);
    static const char* PrimitiveName(PrimitiveKind kind);

private:
    void Push();

    PrimitiveKind kind_ = PrimitiveKind::Box;
    Material material_;
    bool castShadows_ = true;
    MeshHandle handle_;
    RenderSync* sync_ = nullptr;
    uint64_t syncedVersion_ = ~uint64_t(0);
};

}  // namespace engine
