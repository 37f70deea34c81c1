#include "engine/render/SkyExtent.h"

#include <algorithm>
#include <cmath>

namespace engine {

SkyExtent::PixelBox SkyExtent::Above(const Matrix4& invViewProj, Vector3 eye, int width, int height) {
    // The point on the far plane under a screen position is p / w with p = M · (x, y, 1, 1); the
    // ray rises where p.y − eye.y · w has the sign of w. Both are linear in (x, y), so the rising
    // part of the screen is the square clipped by one straight line.
    auto rise = [&](float x, float y) {
        float w = 0.0f;
        Vector3 p = invViewProj.MultiplyHomogeneous({x, y, 1.0f}, w);
        return p.y - eye.y * w;
    };
    float wCentre = 0.0f;
    invViewProj.MultiplyHomogeneous({0.0f, 0.0f, 1.0f}, wCentre);
    const float sign = wCentre < 0.0f ? -1.0f : 1.0f;

    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    float minX = 2, minY = 2, maxX = -2, maxY = -2;
    auto take = [&](float x, float y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (int i = 0; i < 4; ++i) {
        const float* a = corners[i];
        const float* b = corners[(i + 1) % 4];
        float ra = sign * rise(a[0], a[1]), rb = sign * rise(b[0], b[1]);
        if (ra >= 0.0f) take(a[0], a[1]);
        // Where the edge crosses the horizon line.
        if ((ra >= 0.0f) != (rb >= 0.0f)) {
            float t = ra / (ra - rb);
            take(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t);
        }
    }
    PixelBox box;
    if (maxX < minX || !std::isfinite(minX + minY + maxX + maxY)) return box;
    auto pixel = [](float ndc, int size) { return (ndc + 1.0f) * 0.5f * float(size); };
    box.x0 = std::clamp(int(std::floor(pixel(minX, width))) - 1, 0, width);
    box.x1 = std::clamp(int(std::ceil(pixel(maxX, width))) + 1, 0, width);
    box.y0 = std::clamp(int(std::floor(pixel(minY, height))) - 1, 0, height);
    box.y1 = std::clamp(int(std::ceil(pixel(maxY, height))) + 1, 0, height);
    return box;
}

}  // namespace engine
