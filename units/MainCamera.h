#pragma once
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace ironlane {

// World → screen projection through the main camera, for the HUD pieces placed over the world
// (enemy hit-point bars, the tank's cursors).
//
// With an engine Camera in the scene this is engine::Camera::main(). Without one it projects by
// itself, the way that camera does: a perspective camera at the pose of the active object named
// "Main Camera" (CamRoot/Cam/Main Camera at load; the rig moves Cam around), looking along its +z
// with +y up, with a vertical field of view of kFieldOfView over the whole screen (engine::Screen).
class MainCamera {
public:
    static constexpr float kFieldOfView = 60.0f;  // vertical, degrees

    // Screen pixels (origin bottom left, y up); z is the depth in front of the camera in world
    // units. Without a camera object the point is returned unchanged.
    static engine::Vector3 WorldToScreenPoint(engine::Vector3 world);
    // The camera's transform, or nullptr if the scene has none.
    static engine::Transform* transform();
};

}  // namespace ironlane
