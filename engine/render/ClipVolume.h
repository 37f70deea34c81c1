#pragma once
#include "engine/core/Vector3.h"
#include "engine/render/Matrix4.h"

namespace engine {

// The part of the world a view-projection matrix keeps (a camera's frustum or the sun's box),
// as six inward-facing planes, for throwing away objects before they reach the GPU.
class ClipVolume {
public:
    explicit ClipVolume(const Matrix4& viewProjection);

    // False only when the sphere lies wholly outside one of the planes (so a sphere near a
    // corner may pass: that only costs a draw, never a missing object).
    bool Overlaps(Vector3 centre, float radius) const;

private:
    struct Plane {
        Vector3 normal;
        float offset;
    };
    Plane planes_[6];
};

}  // namespace engine
