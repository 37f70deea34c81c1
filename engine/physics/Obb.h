#pragma once
#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Aabb.h"

namespace engine {

// An oriented box in world space: centre, three unit axes (the columns of its rotation) and half-extents.
struct Obb {
    Vector3 center;
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 halfExtents;

    Obb() = default;
    Obb(Vector3 c, Quaternion rotation, Vector3 half) : center(c), halfExtents(half) {
        // The columns of the rotation matrix, straight from the unit quaternion.
        Quaternion q = rotation;
        float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        if (std::fabs(n - 1.0f) > 1e-6f) q = q.normalized();
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        axis[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
        axis[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
        axis[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
    }

    // A point in the box's own frame, relative to its centre.
    Vector3 ToLocal(Vector3 p) const {
        Vector3 d = p - center;
        return {Vector3::Dot(d, axis[0]), Vector3::Dot(d, axis[1]), Vector3::Dot(d, axis[2])};
    }
    Aabb Bounds() const {
        Vector3 e;
        for (int k = 0; k < 3; ++k)
            e[k] = std::fabs(axis[0][k]) * halfExtents.x + std::fabs(axis[1][k]) * halfExtents.y +
                   std::fabs(axis[2][k]) * halfExtents.z;
        return {center - e, center + e};
    }
};

}  // namespace engine
