#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Matrix4.h"

namespace engine {

// A half-line from a camera into the world.
struct CameraRay {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The perspective camera of the 3D view. It looks along its rotation's +z with +y up. Screen
// points are in pixels of the render target, origin at the bottom left, y up; the z of a screen
// point is the depth in world units in front of the camera.
struct RenderCamera {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    int pixelWidth = 540;
    int pixelHeight = 1170;

    float aspect() const { return pixelHeight > 0 ? float(pixelWidth) / float(pixelHeight) : 1.0f; }
    Vector3 forward() const { return rotation * Vector3::forward(); }
    Matrix4 viewMatrix() const { return Matrix4::View(position, rotation); }
    Matrix4 projectionMatrix() const {
        return Matrix4::Perspective(fieldOfView, aspect(), nearClip, farClip);
    }
    Matrix4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray from the near plane through a screen pixel.
    CameraRay ScreenPointToRay(Vector2 screen) const;
    // Viewport points are screen points divided by the pixel size (0..1).
    Vector3 WorldToViewportPoint(Vector3 world) const;
};

}  // namespace engine
