#include "engine/render/Trail.h"

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

// The spare point storages; never destroyed, since trails may go while statics are torn down.
struct SpareStorages {
    std::mutex mutex;
    std::vector<std::vector<TrailPoint>> storages;
};

SpareStorages& Spares() {
    static SpareStorages* spares = new SpareStorages;
    return *spares;
}

// Gives `points` the storage of a trail that has gone, if one is waiting.
bool TakeSpare(std::vector<TrailPoint>& points) {
#ifdef IRONLANE_POOL_PLAIN_NEW
    // Plain storage in sanitizer builds, so a ribbon read after its trail went is caught.
    (void)points;
    return false;
#else
    SpareStorages& s = Spares();
    std::lock_guard lock(s.mutex);
    if (s.storages.empty()) return false;
    points.swap(s.storages.back());
    s.storages.pop_back();
    points.clear();
    return true;
#endif
}

void KeepSpare(std::vector<TrailPoint>& points) {
#ifndef IRONLANE_POOL_PLAIN_NEW
    SpareStorages& s = Spares();
    std::lock_guard lock(s.mutex);
    if (s.storages.size() >= Trail::kKeptStorages) return;
    // All the room at once: keeping a storage must not allocate as the list grows.
    if (s.storages.capacity() == 0) s.storages.reserve(Trail::kKeptStorages);
    s.storages.push_back(std::move(points));
#else
    (void)points;
#endif
}

}  // namespace

Trail::~Trail() {
    if (points.capacity() > 0) KeepSpare(points);
}

size_t Trail::spareStorages() {
    SpareStorages& s = Spares();
    std::lock_guard lock(s.mutex);
    return s.storages.size();
}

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
    if (points.capacity() == 0 && !TakeSpare(points)) points.reserve(kInitialPoints);
    points.push_back({position, now});
}

void Trail::Expire(float now) {
    auto firstAlive = std::find_if(points.begin(), points.end(),
                                   [&](const TrailPoint& p) { return now - p.time < lifetime; });
    points.erase(points.begin(), firstAlive);
}

}  // namespace engine
