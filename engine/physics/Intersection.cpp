#include "engine/physics/Intersection.h"

#include <cmath>
#include <limits>

namespace engine::Intersection {

bool RayObb(Vector3 origin, Vector3 direction, float maxDistance, const Obb& box, RayContact& out) {
    // Slab test in the box's frame.
    Vector3 o = box.ToLocal(origin);
    Vector3 d{Vector3::Dot(direction, box.axis[0]), Vector3::Dot(direction, box.axis[1]),
              Vector3::Dot(direction, box.axis[2])};
    const Vector3& h = box.halfExtents;
    if (std::fabs(o.x) < h.x && std::fabs(o.y) < h.y && std::fabs(o.z) < h.z) return false;

    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return false;  // parallel to this slab and outside it
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        if (t2 < tExit) tExit = t2;
        if (tEnter > tExit) return false;
    }
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
    out.distance = tEnter;
    out.point = origin + direction * tEnter;
    out.normal = box.axis[enterAxis] * enterSign;
    return true;
}

bool RaySphere(Vector3 origin, Vector3 direction, float maxDistance, const Sphere& sphere, RayContact& out) {
    Vector3 m = origin - sphere.center;
    float c = Vector3::Dot(m, m) - sphere.radius * sphere.radius;
    if (c < 0.0f) return false;  // origin inside
    float b = Vector3::Dot(m, direction);
    if (b > 0.0f) return false;  // outside and pointing away
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0.0f) t = 0.0f;
    if (t > maxDistance) return false;
    out.distance = t;
    out.point = origin + direction * t;
    Vector3 n = out.point - sphere.center;
    float len = n.magnitude();
    out.normal = len > 0.0f ? n / len : -direction;
    return true;
}

bool ObbObb(const Obb& a, const Obb& b) {
    // Separating axes: 3 face normals of each box and the 9 edge cross products. The small term added to
    // |R| keeps near-parallel edges (cross products close to zero) from producing false separations.
    constexpr float kParallelSlack = 1e-6f;
    float R[3][3], AbsR[3][3], t[3];
    const Vector3 tw = b.center - a.center;
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;

    // The rotation between the boxes row by row, each row just before its face axis of `a` is tested: a
    // pair apart along one of those needs none of the rest.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kParallelSlack;
        }
        t[i] = Vector3::Dot(tw, a.axis[i]);
        float ra = ea[i];
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        float rb = eb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Axis a.axis[i] x b.axis[j].
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(dist) > ra + rb) return false;
        }
    }
    return true;
}

bool SphereObb(const Sphere& s, const Obb& b) {
    Vector3 p = b.ToLocal(s.center);
    float d2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float excess = std::fabs(p[i]) - b.halfExtents[i];
        if (excess > 0.0f) d2 += excess * excess;
    }
    return d2 <= s.radius * s.radius;
}

bool SphereSphere(const Sphere& a, const Sphere& b) {
    float r = a.radius + b.radius;
    return (a.center - b.center).sqrMagnitude() <= r * r;
}

bool ObbContains(const Obb& box, Vector3 p) {
    Vector3 l = box.ToLocal(p);
    return std::fabs(l.x) <= box.halfExtents.x && std::fabs(l.y) <= box.halfExtents.y &&
           std::fabs(l.z) <= box.halfExtents.z;
}

bool SphereContains(const Sphere& s, Vector3 p) {
    return (p - s.center).sqrMagnitude() <= s.radius * s.radius;
}

}  // namespace engine::Intersection
