#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/RenderCamera.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// A perspective camera at its object's pose, looking along the object's +z with +y up, over the
// whole screen (engine::Screen, so it projects the same headless and in a window). The main
// camera is the one RenderSync::mainCamera picks (the view the renderer draws).
// Data: "fieldOfView" (vertical, degrees), "nearClipPlane", "farClipPlane".
class Camera : public Behaviour {
    ENGINE_COMPONENT(Camera)
public:
    // The current scene's main camera, or nullptr.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }

    // Screen pixels (origin bottom left, y up); z is the depth in front of the camera in world units.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point at a screen pixel and a depth (z) in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray from the near plane through a screen pixel.
    CameraRay ScreenPointToRay(Vector2 screen) const;

    // The renderer's view of this camera at the current pose and screen size.
    RenderCamera renderCamera() const;
    RenderCamera renderCamera(int pixelWidth, int pixelHeight) const;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool registered_ = false;
};

}  // namespace engine
