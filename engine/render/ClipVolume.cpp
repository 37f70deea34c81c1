#include "engine/render/ClipVolume.h"

namespace engine {

ClipVolume::ClipVolume(const Matrix4& vp) {
    // A point is kept when -w <= x, y, z <= w in clip space; each bound is a plane built from
    // the matrix's last row plus or minus one of the others.
    auto row = [&](int r) { return Vector3{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2)}; };
    Vector3 w = row(3);
    float ww = vp.at(3, 3);
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 a = row(axis);
        float aw = vp.at(axis, 3);
        for (int side = 0; side < 2; ++side) {
            float s = side == 0 ? 1.0f : -1.0f;
            Vector3 n = w + a * s;
            float d = ww + aw * s;
            float len = n.magnitude();
            if (len > 0.0f) {
                n = n / len;
                d /= len;
            }
            planes_[axis * 2 + side] = {n, d};
        }
    }
}

bool ClipVolume::Overlaps(Vector3 centre, float radius) const {
    for (const Plane& p : planes_)
        if (Vector3::Dot(p.normal, centre) + p.offset < -radius) return false;
    return true;
}

}  // namespace engine
