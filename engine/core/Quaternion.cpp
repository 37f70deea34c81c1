#include "engine/core/Quaternion.h"

#include <cmath>

namespace engine {
namespace {

float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

// Quaternion from an orthonormal basis given as the matrix's columns.
Quaternion FromBasis(Vector3 c0, Vector3 c1, Vector3 c2) {
    float m00 = c0.x, m10 = c0.y, m20 = c0.z;
    float m01 = c1.x, m11 = c1.y, m21 = c1.z;
    float m02 = c2.x, m12 = c2.y, m22 = c2.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float pitch, float yaw, float roll) {
    return AngleAxis(yaw, Vector3::up()) * AngleAxis(pitch, Vector3::right()) *
           AngleAxis(roll, Vector3::forward());
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    // No turn (Euler angles are mostly a single yaw): sin(±0) is ±0 and cos(±0) is 1 exactly.
    if (half == 0.0f) return {n.x * half, n.y * half, n.z * half, 1.0f};
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 z = forward.normalized();
    if (z.sqrMagnitude() == 0.0f) return identity();
    Vector3 x = Vector3::Cross(up, z).normalized();
    if (x.sqrMagnitude() == 0.0f) return FromToRotation(Vector3::forward(), z);
    Vector3 y = Vector3::Cross(z, x);
    return FromBasis(x, y, z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return identity();
    if (d <= -1.0f + 1e-7f) {
        // Opposite: turn half a circle about any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::normalized() const {
    const float n = x * x + y * y + z * z + w * w;
    // Already unit to the last bit: dividing by sqrt(1) would give back the same numbers.
    if (n == 1.0f) return *this;
    float m = std::sqrt(n);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    float r02 = 2 * (q.x * q.z + q.w * q.y);
    float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    float r10 = 2 * (q.x * q.y + q.w * q.z);
    float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float r20 = 2 * (q.x * q.z - q.w * q.y);
    float sinPitch = Mathf::Clamp(-r12, -1.0f, 1.0f);
    // The inverse functions run in double and round once to float: the float ones of different C
    // libraries (glibc on the desktop, musl in the browser) differ in the last bit, the double
    // ones, rounded, agree, so replays read back the same angles everywhere.
    float pitch = float(std::asin(double(sinPitch)));
    float yaw, roll;
    if (std::fabs(sinPitch) > 0.99999f) {
        // Looking straight up or down: roll folds into yaw.
        yaw = float(std::atan2(double(-r20), double(r00)));
        roll = 0.0f;
    } else {
        yaw = float(std::atan2(double(r02), double(r22)));
        roll = float(std::atan2(double(r10), double(r11)));
    }
    return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg),
            WrapDegrees(roll * Mathf::Rad2Deg)};
}

}  // namespace engine
