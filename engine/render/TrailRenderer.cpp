/*
 * Feeds a Trail in the render world from a component's settings and its object's position.
 * Enabling creates the trail, Push copies the settings into it, and SyncTrail adds and expires
 * points. With the component disabled there is no trail, so Push and Clear return early and the
 * fields wait for the next enable.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderSync.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void TrailRenderer::Reflect(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("width", width);
    v.Field("endWidthScale", endWidthScale);
    v.Field("minVertexDistance", minVertexDistance);
    v.Field("color", color);
    v.Field("emitting", emitting_);
    v.Resource("material", material_, "Material");
    Push();
}

void TrailRenderer::SetMaterial(const std::string& path) {
    material_ = path;
    Push();
}

void TrailRenderer::OnEnable() {
    sync_ = &gameObject()->scene()->Service<RenderSync>();
    sync_->Add(this);
    handle_ = sync_->world().AddTrail(Trail{});
    appliedMaterial_ = "\n";  // forces the first push
    Push();
}

void TrailRenderer::OnDisable() {
    if (!sync_) return;
    sync_->world().RemoveTrail(handle_);
    sync_->Remove(this);
    handle_ = {};
    sync_ = nullptr;
}

void TrailRenderer::Clear() {
    if (!sync_) return;
    if (Trail* t = sync_->world().trail(handle_)) t->Clear();
}

void TrailRenderer::Push() {
    if (!sync_) return;
    Trail* t = sync_->world().trail(handle_);
    if (!t) return;
    t->lifetime = time;
    t->width = width;
    t->endWidthScale = endWidthScale;
    t->minVertexDistance = minVertexDistance;
    t->color = color;
    // The library is asked only when the path has changed, since Push also runs for edits to other
    // fields.
    if (appliedMaterial_ != material_) {
        appliedMaterial_ = material_;
        t->material = material_.empty() ? Material::Additive() : MaterialLibrary::global().Get(material_);
    }
}

void TrailRenderer::SyncTrail(RenderSync& sync, float now) {
    Trail* t = sync.world().trail(handle_);
    if (!t) return;
    if (emitting_) t->AddPoint(transform()->position(), now);
    // Runs even when not emitting, so a ribbon that has stopped growing still fades away.
    t->Expire(now);
}

}  // namespace engine
