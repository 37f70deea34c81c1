/*
 * Find does the lookup once and stores a handle; the other methods resolve that handle on each
 * call and skip the renderer when it yields null. A null object gives a hook without a trail.
 */
#include "units/TrailHook.h"

#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

namespace ironlane {

TrailHook TrailHook::Find(engine::GameObject* go) {
    TrailHook hook;
    if (go) hook.trail_.Reset(go->GetComponentInChildren<engine::TrailRenderer>(true));
    return hook;
}

void TrailHook::SetOn(bool on) const {
    if (engine::TrailRenderer* t = trail_.get()) t->SetEnabled(on);
}

void TrailHook::SetMaterial(const std::string& material) const {
    if (engine::TrailRenderer* t = trail_.get()) t->SetMaterial(material);
}

std::string TrailHook::material() const {
    engine::TrailRenderer* t = trail_.get();
    return t ? t->material() : std::string();
}

}  // namespace ironlane
