/*
 * Keeps one mesh in the render world matched to the component's primitive, material and shadow
 * flag. OnEnable adds the mesh and registers with RenderSync, the setters and Reflect copy changed
 * fields through Push, and SyncPose sends the pose when the transform's version has moved. sync_
 * is set only between OnEnable and OnDisable; outside that span changes are just stored, and the
 * next OnEnable picks them up.
 */
#include "engine/render/MeshRenderer.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RenderSync.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Indexed by the value of PrimitiveKind, so the order here must match the enum: ParsePrimitive
// casts the index straight back to a kind.
constexpr const char* kPrimitiveNames[kPrimitiveKindCount] = {"Box",  "Cylinder", "Sphere",
                                                              "Cone", "Plane",    "Quad"};

const char* BlendName(BlendMode b) {
    switch (b) {
        case BlendMode::Alpha:
            return "alpha";
        case BlendMode::Additive:
            return "additive";
        default:
            return "opaque";
    }
}

// An unknown name leaves `out` as it was, so Reflect logs the error and keeps the previous blend
// mode.
bool ParseBlend(const std::string& s, BlendMode& out) {
    if (s == "opaque")
        out = BlendMode::Opaque;
    else if (s == "alpha")
        out = BlendMode::Alpha;
    else if (s == "additive")
        out = BlendMode::Additive;
    else
        return false;
    return true;
}

}  // namespace

bool MeshRenderer::ParsePrimitive(const std::string& name, PrimitiveKind& out) {
    for (int i = 0; i < kPrimitiveKindCount; ++i)
        if (name == kPrimitiveNames[i]) {
            out = static_cast<PrimitiveKind>(i);
            return true;
        }
    return false;
}

const char* MeshRenderer::PrimitiveName(PrimitiveKind kind) {
    int i = static_cast<int>(kind);
    return i >= 0 && i < kPrimitiveKindCount ? kPrimitiveNames[i] : "Box";
}

void MeshRenderer::Reflect(FieldVisitor& v) {
    // The visitor gets the kind as text that it may overwrite, and parsing afterwards takes the
    // result back. A name left alone parses to the same kind; an unknown one is logged and kind_
    // stays.
    std::string primitive = PrimitiveName(kind_);
    v.Field("primitive", primitive);
    if (!ParsePrimitive(primitive, kind_))
        Log::Error("MeshRenderer on \"" + name() + "\": unknown primitive \"" + primitive + "\"");
    v.Field("color", material_.color);
    v.Field("emissive", material_.emissive);
    v.Resource("texture", material_.texture, "Sprite");
    v.Field("unlit", material_.unlit);
    std::string blend = BlendName(material_.blend);
    v.Field("blend", blend);
    if (!ParseBlend(blend, material_.blend))
        Log::Error("MeshRenderer on \"" + name() + "\": unknown blend \"" + blend + "\"");
    v.Field("castShadows", castShadows_);
    Push();
}

void MeshRenderer::OnEnable() {
    sync_ = &gameObject()->scene()->Service<RenderSync>();
    sync_->Add(this);
    MeshInstance m;
    m.kind = kind_;
    m.material = material_;
    m.castShadows = castShadows_;
    handle_ = sync_->world().AddMesh(m);
    // All ones marks that no version has been synced, so the call below sends the pose at once;
    // until then the new mesh has the identity matrix.
    syncedVersion_ = ~uint64_t(0);
    SyncPose(*sync_);
}

void MeshRenderer::OnDisable() {
    // A null sync_ means there is no mesh to remove, so a second call does nothing.
    if (!sync_) return;
    sync_->world().RemoveMesh(handle_);
    sync_->Remove(this);
    handle_ = {};
    sync_ = nullptr;
}

void MeshRenderer::SyncPose(RenderSync& sync) {
    Transform* t = transform();
    if (t->worldVersion() == syncedVersion_) return;
    syncedVersion_ = t->worldVersion();
    sync.world().SetMeshTransform(handle_, Matrix4::TRS(t->position(), t->rotation(), t->lossyScale()));
}

void MeshRenderer::SetPrimitive(PrimitiveKind kind) {
    kind_ = kind;
    Push();
}

void MeshRenderer::SetMaterial(const Material& m) {
    material_ = m;
    Push();
}

void MeshRenderer::SetColor(Color c) {
    material_.color = c;
    Push();
}

// Leaves the world matrix alone, since SyncPose alone updates it after the mesh is added.
void MeshRenderer::Push() {
    if (!sync_) return;
    if (MeshInstance* m = sync_->world().mesh(handle_)) {
        m->kind = kind_;
        m->material = material_;
        m->castShadows = castShadows_;
    }
}

}  // namespace engine
