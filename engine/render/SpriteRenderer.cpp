/*
 * Mirrors a component's picture settings and its object's transform into a WorldSprite owned by
 * the render world. Enabling registers with RenderSync and adds the entry, SyncPose overwrites
 * that entry in full, and disabling removes it and resets the handle.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderSync.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void SpriteRenderer::Reflect(FieldVisitor& v) {
    v.Resource("sprite", sprite, "Sprite");
    v.Field("color", color);
    v.Field("size", size);
    v.Field("billboard", billboard);
    v.Field("additive", additive);
}

void SpriteRenderer::OnEnable() {
    sync_ = &gameObject()->scene()->Service<RenderSync>();
    sync_->Add(this);
    handle_ = sync_->world().AddSprite(WorldSprite{});
    // The new entry holds only defaults, so it is filled here rather than left that way until the
    // next sync.
    SyncPose(*sync_);
}

void SpriteRenderer::OnDisable() {
    if (!sync_) return;
    sync_->world().RemoveSprite(handle_);
    sync_->Remove(this);
    handle_ = {};
    sync_ = nullptr;
}

void SpriteRenderer::SyncPose(RenderSync& sync) {
    WorldSprite* s = sync.world().sprite(handle_);
    if (!s) return;
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    s->position = t->position();
    s->rotation = t->rotation();
    s->size = {size.x * scale.x, size.y * scale.y};
    s->texture = sprite;
    s->color = color;
    s->billboard = billboard;
    s->blend = additive ? BlendMode::Additive : BlendMode::Alpha;
}

}  // namespace engine
