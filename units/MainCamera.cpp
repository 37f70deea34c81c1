#include "units/MainCamera.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ironlane {

namespace {
// Looked up once and again only when it is gone or switched off: a search walks every object.
engine::Handle<engine::Transform> g_camera;
}  // namespace

engine::Transform* MainCamera::transform() {
    if (engine::Camera* main = engine::Camera::main()) return main->transform();
    engine::Transform* cam = g_camera.get();
    if (cam && cam->gameObject()->activeInHierarchy()) return cam;
    engine::Scene* scene = engine::Scene::current();
    engine::GameObject* go = scene ? scene->Find("Main Camera") : nullptr;
    g_camera.Reset(go ? go->transform() : nullptr);
    return g_camera.get();
}

engine::Vector3 MainCamera::WorldToScreenPoint(engine::Vector3 world) {
    // The engine's camera when the scene has one; the same projection by hand otherwise.
    if (engine::Camera* main = engine::Camera::main()) return main->WorldToScreenPoint(world);
    engine::Transform* cam = transform();
    if (!cam) return world;
    engine::Vector3 local = cam->InverseTransformDirection(world - cam->position());
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const float tanHalf = std::tan(kFieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    const float aspect = h > 0.0f ? w / h : 1.0f;
    // A point on the camera plane has no projection; keep it finite.
    const float depth = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
    const float nx = local.x / (depth * tanHalf * aspect);  // -1 … 1 across the view
    const float ny = local.y / (depth * tanHalf);
    return {(nx * 0.5f + 0.5f) * w, (ny * 0.5f + 0.5f) * h, local.z};
}

}  // namespace ironlane
