/*
 * Exposes the light's settings to a field visitor and keeps it listed with the scene's RenderSync
 * between enable and disable.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSync.h"
#include "engine/scene/GameObject.h"

namespace engine {

void Light::Reflect(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("shadows", shadows);
    v.Field("shadowStrength", shadowStrength);
    v.Field("ambient", ambient);
}

void Light::OnEnable() {
    gameObject()->scene()->Service<RenderSync>().Add(this);
    registered_ = true;
}

void Light::OnDisable() {
    // Removes only after a matching OnEnable, so a repeated disable does nothing.
    if (registered_) gameObject()->scene()->Service<RenderSync>().Remove(this);
    registered_ = false;
}

}  // namespace engine
