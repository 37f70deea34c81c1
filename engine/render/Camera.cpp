/*
 * Registers enabled cameras with their scene's RenderSync, and answers projection queries by
 * packing pose, lens values and screen size into a RenderCamera that does the maths. Each query
 * builds a new snapshot, so it follows the transform and Screen size of that moment.
 */
#include "engine/render/Camera.h"

#include "engine/input/Screen.h"
#include "engine/render/RenderSync.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Camera* Camera::main() {
    Scene* scene = Scene::current();
    if (!scene) return nullptr;
    return scene->Service<RenderSync>().mainCamera();
}

void Camera::Reflect(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView_);
    v.Field("nearClipPlane", near_);
    v.Field("farClipPlane", far_);
}

void Camera::OnEnable() {
    gameObject()->scene()->Service<RenderSync>().Add(this);
    registered_ = true;
}

void Camera::OnDisable() {
    // The flag makes a second disable, or one without an earlier enable, leave RenderSync alone.
    if (registered_) gameObject()->scene()->Service<RenderSync>().Remove(this);
    registered_ = false;
}

RenderCamera Camera::renderCamera(int pixelWidth, int pixelHeight) const {
    RenderCamera rc;
    rc.position = transform()->position();
    rc.rotation = transform()->rotation();
    rc.fieldOfView = fieldOfView_;
    rc.nearClip = near_;
    rc.farClip = far_;
    rc.pixelWidth = pixelWidth;
    rc.pixelHeight = pixelHeight;
    return rc;
}

RenderCamera Camera::renderCamera() const {
    // The point and ray queries come through here, so they use Screen's size and not that of
    // another target.
    return renderCamera(Screen::width(), Screen::height());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return renderCamera().WorldToScreenPoint(world);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return renderCamera().ScreenToWorldPoint(screen);
}

CameraRay Camera::ScreenPointToRay(Vector2 screen) const {
    return renderCamera().ScreenPointToRay(screen);
}

}  // namespace engine
