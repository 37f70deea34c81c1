#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"

namespace engine {

// A point left behind by a moving object, stamped with the time it was laid.
struct TrailPoint {
    Vector3 position;
    float time = 0.0f;
};

// A streak behind a moving object: a ribbon through its recent positions that faces the camera.
// The newest point is drawn at `color` and `width`; a point `lifetime` seconds old is fully
// transparent (and `endWidthScale` times as wide).
//
// A trail's point storage outlives it: when a trail goes (a shot back in its pool removes its
// ribbon from the world), its storage is kept for the next trail's first point, so the stream of
// shots in play lays its ribbons without touching the heap.
struct Trail {
    static constexpr size_t kInitialPoints = 32;  // room taken at the first point
    static constexpr size_t kKeptStorages = 256;  // spare point storages kept at most

    Trail() = default;
    Trail(const Trail&) = default;
    Trail(Trail&&) noexcept = default;
    Trail& operator=(const Trail&) = default;
    Trail& operator=(Trail&&) noexcept = default;
    ~Trail();

    std::vector<TrailPoint> points;  // oldest first
    float lifetime = 0.25f;
    float width = 0.15f;
    float endWidthScale = 1.0f;
    float minVertexDistance = 0.1f;
    Color color = Color::white();
    Material material = Material::Additive();
    bool visible = true;

    // Lays a point at `now` unless the head is closer than minVertexDistance, in which case
    // the head follows the object instead.
    void AddPoint(Vector3 position, float now);
    // Drops points older than the lifetime.
    void Expire(float now);
    void Clear() { points.clear(); }

    // Spare point storages waiting for a trail (for tests).
    static size_t spareStorages();
};

}  // namespace engine
