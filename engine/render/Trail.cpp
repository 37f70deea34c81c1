#include "engine/render/Trail.h"

#include <algorithm>

namespace engine {

void Trail::AddPoint(Vector3 position, float now) {
    // Two points at the head: the last laid point and a live one that tracks the object, so
    // the ribbon reaches the object every frame without laying a point per frame.
    if (points.size() >= 2) {
        const TrailPoint& laid = points[points.size() - 2];
        if ((position - laid.position).sqrMagnitude() < minVertexDistance * minVertexDistance) {
            points.back() = {position, now};
            return;
        }
    }
    // Room for a ribbon's usual length at once, not a doubling at every few points.
    if (points.capacity() == 0) points.reserve(kInitialPoints);
    points.push_back({position, now});
}

void Trail::Expire(float now) {
    auto firstAlive = std::find_if(points.begin(), points.end(),
                                   [&](const TrailPoint& p) { return now - p.time < lifetime; });
    points.erase(points.begin(), firstAlive);
}

}  // namespace engine
