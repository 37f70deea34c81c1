/*
 * Builds, combines and applies 4×4 transforms for column vectors. Storage runs column by column,
 * so translation sits in m[12] to m[14]. The builders write only some entries and depend on a
 * default Matrix4 being the identity. In a product the right-hand factor acts first, so a full
 * chain reads projection * view * model.
 */
#include "engine/render/Matrix4.h"

#include <cmath>
#include <utility>

namespace engine {

Matrix4 Matrix4::Translate(Vector3 t) {
    Matrix4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::Scale(Vector3 s) {
    Matrix4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Matrix4 Matrix4::Rotate(Quaternion q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4 r;
    r.at(0, 0) = 1 - 2 * (y * y + z * z);
    r.at(0, 1) = 2 * (x * y - z * w);
    r.at(0, 2) = 2 * (x * z + y * w);
    r.at(1, 0) = 2 * (x * y + z * w);
    r.at(1, 1) = 1 - 2 * (x * x + z * z);
    r.at(1, 2) = 2 * (y * z - x * w);
    r.at(2, 0) = 2 * (x * z - y * w);
    r.at(2, 1) = 2 * (y * z + x * w);
    r.at(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

// Same result as Translate * Rotate * Scale without the two products: scaling the rotation's
// columns applies the scale first. Unrotated, with s.x = 2 and t.x = 5, x = 1 becomes 7.
Matrix4 Matrix4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// Looks along +z and puts the view depth in w. Depth n maps to -1 and f to 1 after the divide: for
// n = 1, f = 3, z = 3 gives (2 * 3 - 3) / 3 = 1. Needs n and f to differ and a non-zero aspect.
Matrix4 Matrix4::Perspective(float fovDeg, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4 r;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    r.at(3, 2) = 1.0f;
    r.at(3, 3) = 0.0f;
    return r;
}

// Maps the box to -1..1 on each axis and leaves w at 1. With l = 0 and rt = 200, x = 50 lands on
// -0.5.
Matrix4 Matrix4::Orthographic(float l, float rt, float b, float t, float n, float f) {
    Matrix4 r;
    r.at(0, 0) = 2.0f / (rt - l);
    r.at(1, 1) = 2.0f / (t - b);
    r.at(2, 2) = 2.0f / (f - n);
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

// Normalizes first because Rotate yields a pure rotation only for a unit quaternion. An unrotated
// camera at z = -10 sees the world origin at z = 10.
Matrix4 Matrix4::View(Vector3 position, Quaternion rotation) {
    // The inverse of a rigid pose: transposed rotation, then the negated, rotated translation.
    Matrix4 r = Rotate(Quaternion::Inverse(rotation.normalized()));
    Vector3 t = r.MultiplyVector(-position);
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    }
    return r;
}

// Leaves the divide to the caller, who can check outW first; under Perspective it is zero or less
// at or behind the camera.
Vector3 Matrix4::MultiplyHomogeneous(Vector3 p, float& outW) const {
    outW = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    float w = 1.0f;
    Vector3 r = MultiplyHomogeneous(p, w);
    // A zero w has no finite point, so the undivided value is returned.
    return w != 0.0f ? r / w : r;
}

// Ignores the bottom row, so it suits affine matrices but not Perspective.
Vector3 Matrix4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves translation out, as directions and offsets need.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4 Matrix4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting on [A | I].
    float a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = at(r, c);
            a[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // A singular matrix, such as one with a zero scale axis, yields a default Matrix4 with no
        // other signal.
        if (std::fabs(a[pivot][col]) < 1e-30f) return {};
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[col][c], a[pivot][c]);
        float inv = 1.0f / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0f) continue;
            // Copied first, because the loop overwrites a[r][col].
            float f = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    // The left half is now the identity, which makes the right half the inverse.
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.at(r, c) = a[r][c + 4];
    return out;
}

}  // namespace engine
