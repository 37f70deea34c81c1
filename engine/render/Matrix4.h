#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// A 4 × 4 matrix stored column by column (the layout GL expects). Points are columns: p' = M · p.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 identity() { return {}; }
    static Matrix4 Translate(Vector3 t);
    static Matrix4 Scale(Vector3 s);
    static Matrix4 Rotate(Quaternion q);
    // Translation · rotation · scale, the pose of an object in the world.
    static Matrix4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // Left-handed perspective: the camera looks along +z, depth maps to [-1, 1], w = view z.
    static Matrix4 Perspective(float verticalFovDegrees, float aspect, float nearZ, float farZ);
    // Left-handed orthographic box [l, r] × [b, t] × [n, f] onto the GL clip cube.
    static Matrix4 Orthographic(float l, float r, float b, float t, float n, float f);
    // World → view for an eye at `position` with orientation `rotation` (view looks along +z).
    static Matrix4 View(Vector3 position, Quaternion rotation);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Vector3 translation() const { return {m[12], m[13], m[14]}; }

    Matrix4 operator*(const Matrix4& o) const;
    // Transforms a point (w = 1) and divides by the resulting w.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Transforms a point (w = 1) without the divide.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // Full homogeneous transform; w returned through outW.
    Vector3 MultiplyHomogeneous(Vector3 p, float& outW) const;
    Matrix4 Inverse() const;
};

}  // namespace engine
