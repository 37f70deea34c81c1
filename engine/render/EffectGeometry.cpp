/*
 * Turns the world's trails, sprites and particles into vertex, index and instance streams, cut
 * into batches that share a texture and blend mode. Build gathers visible items into order_, sorts
 * them by key and appends their geometry, then BuildParticles reuses order_ for the particle
 * systems. Batches hold string views of texture names, so they are usable only while the strings
 * behind them live.
 */
#include "engine/render/EffectGeometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {
namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

// Orders batches by blend mode (alpha before additive, so glows stay on top) then texture.
uint64_t EffectKey(BlendMode blend, std::string_view texture) {
    uint64_t h = 1469598103934665603ull;
    for (char c : texture) h = (h ^ uint8_t(c)) * 1099511628211ull;
    // The blend mode takes the top byte and the hash gives up its low eight bits to make room.
    // Textures with colliding hashes may end up interleaved but are not merged, because Batch
    // compares the names themselves.
    return (uint64_t(blend) << 56) | (h >> 8);
}

}  // namespace

// Opens a batch at `first` unless the last one already matches. The length is unknown at that
// point, so it is filled in when the next batch opens: starts at 0 and 36 give the first a count
// of 36. The caller must close the last batch itself.
void EffectGeometry::Batch(std::vector<EffectBatch>& batches, std::string_view texture, BlendMode blend,
                           uint32_t first) {
    if (!batches.empty() && batches.back().blend == blend && batches.back().texture == texture) return;
    if (!batches.empty()) batches.back().count = first - batches.back().first;
    batches.push_back({texture, blend, first, 0});
}

void EffectGeometry::AddTrail(const Trail& t, float now, Vector3 eye) {
    const std::vector<TrailPoint>& pts = t.points;
    size_t n = pts.size();
    Color tint = t.color * t.material.color;
    auto base = static_cast<uint32_t>(vertices_.size());
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = pts[i].position;
        // The direction runs from the previous point to the next, clamped at the ends: with three
        // points, the middle one uses point 2 minus point 0, and the first uses point 1 minus
        // point 0.
        Vector3 tangent = pts[std::min(i + 1, n - 1)].position - pts[i > 0 ? i - 1 : 0].position;
        Vector3 side = Vector3::Cross(tangent, eye - p).normalized();
        // k is the point's age as a share of the lifetime. At age 0.5 of 2 seconds it is 0.25, so
        // alpha falls to 75% and the width moves a quarter of the way to endWidthScale. A lifetime
        // of zero or less means no fading.
        float k = t.lifetime > 0.0f ? Mathf::Clamp01((now - pts[i].time) / t.lifetime) : 0.0f;
        float half = 0.5f * t.width * Mathf::LerpUnclamped(1.0f, t.endWidthScale, k);
        uint8_t r = ToByte(tint.r), g = ToByte(tint.g), b = ToByte(tint.b), a = ToByte(tint.a * (1.0f - k));
        Vector3 l = p - side * half, rgt = p + side * half;
        vertices_.push_back({l.x, l.y, l.z, k, 0.0f, r, g, b, a});
        vertices_.push_back({rgt.x, rgt.y, rgt.z, k, 1.0f, r, g, b, a});
    }
    // Each pair of neighbouring points makes one quad from their left and right vertices. With
    // base 0 and i = 1, v is 2 and the triangles are 2, 3, 5 and 2, 5, 4.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        uint32_t v = base + i * 2;
        indices_.insert(indices_.end(), {v, v + 1, v + 3, v, v + 3, v + 2});
    }
}

void EffectGeometry::AddSprite(const WorldSprite& s, Vector3 camRight, Vector3 camUp) {
    Vector3 right = s.billboard ? camRight : s.rotation * Vector3::right();
    Vector3 up = s.billboard ? camUp : s.rotation * Vector3::up();
    // The axes are halved because the corners below step from -1 to 1 along them.
    right *= s.size.x * 0.5f;
    up *= s.size.y * 0.5f;
    uint8_t r = ToByte(s.color.r), g = ToByte(s.color.g), b = ToByte(s.color.b), a = ToByte(s.color.a);
    auto base = static_cast<uint32_t>(vertices_.size());
    auto corner = [&](float sx, float sy, float u, float v) {
        Vector3 p = s.position + right * sx + up * sy;
        vertices_.push_back({p.x, p.y, p.z, u, v, r, g, b, a});
    };
    const Rect& uv = s.uv;
    corner(-1, -1, uv.xMin(), uv.yMin());
    corner(-1, 1, uv.xMin(), uv.yMax());
    corner(1, 1, uv.xMax(), uv.yMax());
    corner(1, -1, uv.xMax(), uv.yMin());
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void EffectGeometry::BuildParticles(const RenderWorld& world) {
    order_.clear();
    world.particleSystems().ForEach([&](ParticleHandle, const ParticleSystemSim& p) {
        if (!p.particles().empty()) order_.push_back({EffectKey(p.desc().blend, p.desc().texture), &p});
    });
    std::stable_sort(order_.begin(), order_.end(),
                     [](const Ordered& a, const Ordered& b) { return a.key < b.key; });
    for (const Ordered& o : order_) {
        const auto& sys = *static_cast<const ParticleSystemSim*>(o.item);
        Batch(particleBatches_, sys.desc().texture, sys.desc().blend,
              static_cast<uint32_t>(particles_.size()));
        for (const Particle& p : sys.particles()) {
            Color c = sys.ColorOf(p);
            particles_.push_back(
                {p.position.x, p.position.y, p.position.z, sys.SizeOf(p), c.r, c.g, c.b, c.a});
        }
    }
    if (!particleBatches_.empty())
        particleBatches_.back().count =
            static_cast<uint32_t>(particles_.size()) - particleBatches_.back().first;

    // Smoke blends over itself, so each alpha batch is drawn far to near.
    Vector3 eye = world.camera().position, fwd = world.camera().forward();
    // A batch can span several systems with the same texture, so their particles are sorted
    // together.
    for (const EffectBatch& b : particleBatches_) {
        if (b.blend != BlendMode::Alpha || b.count < 2) continue;
        depth_.resize(b.count);
        sortIndex_.resize(b.count);
        for (uint32_t i = 0; i < b.count; ++i) {
            const ParticleGpuInstance& p = particles_[b.first + i];
            // Depth is measured along the view direction, not as distance from the eye.
            depth_[i] = Vector3::Dot(Vector3{p.x, p.y, p.z} - eye, fwd);
        }
        std::iota(sortIndex_.begin(), sortIndex_.end(), 0u);
        std::sort(sortIndex_.begin(), sortIndex_.end(),
                  [&](uint32_t a, uint32_t c) { return depth_[a] > depth_[c]; });
        // The copy is needed because the loop below overwrites the range it would otherwise read
        // from.
        sortScratch_.assign(particles_.begin() + b.first, particles_.begin() + b.first + b.count);
        for (uint32_t i = 0; i < b.count; ++i) particles_[b.first + i] = sortScratch_[sortIndex_[i]];
    }
}

void EffectGeometry::Build(const RenderWorld& world) {
    vertices_.clear();
    indices_.clear();
    ribbonBatches_.clear();
    particles_.clear();
    particleBatches_.clear();

    const RenderCamera& cam = world.camera();
    Vector3 camRight = cam.rotation * Vector3::right(), camUp = cam.rotation * Vector3::up();

    order_.clear();
    world.trails().ForEach([&](TrailHandle, const Trail& t) {
        if (t.visible && t.points.size() >= 2)
            order_.push_back({EffectKey(t.material.blend, t.material.texture), &t});
    });
    // Trails were pushed first, so an index below this count means a trail.
    size_t trailCount = order_.size();
    world.sprites().ForEach([&](SpriteHandle, const WorldSprite& s) {
        if (s.visible) order_.push_back({EffectKey(s.blend, s.texture) | 1, &s});
    });
    // Trails and sprites share the stream; the low key bit tells them apart after sorting.
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i].key = (order_[i].key & ~uint64_t(1)) | (i < trailCount ? 0 : 1);
    // The comparison drops the tag bit, so trails and sprites with the same blend and texture can
    // share a batch. Being stable, the sort keeps those trails ahead of the sprites.
    std::stable_sort(order_.begin(), order_.end(),
                     [](const Ordered& a, const Ordered& b) { return (a.key >> 1) < (b.key >> 1); });
    for (const Ordered& o : order_) {
        auto first = static_cast<uint32_t>(indices_.size());
        // The item is an untyped pointer, so this bit alone decides which cast is valid.
        if (o.key & 1) {
            const auto& s = *static_cast<const WorldSprite*>(o.item);
            Batch(ribbonBatches_, s.texture, s.blend, first);
            AddSprite(s, camRight, camUp);
        } else {
            const auto& t = *static_cast<const Trail*>(o.item);
            Batch(ribbonBatches_, t.material.texture, t.material.blend, first);
            AddTrail(t, world.time(), cam.position);
        }
    }
    // No later batch will close the last one, so its count is set here.
    if (!ribbonBatches_.empty())
        ribbonBatches_.back().count = static_cast<uint32_t>(indices_.size()) - ribbonBatches_.back().first;

    BuildParticles(world);
}

}  // namespace engine
