#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/RenderWorld.h"

namespace engine {

// A vertex of a trail ribbon or a world sprite.
struct WorldGpuVertex {
    float x, y, z, u, v;
    uint8_t r, g, b, a;
};

// A particle as the GPU reads it: a camera-facing square of `size` at its position.
struct ParticleGpuInstance {
    float x, y, z, size;
    float r, g, b, a;
};

// A run of ribbon/sprite triangles or of particles with one texture and blend mode.
struct EffectBatch {
    std::string_view texture;
    BlendMode blend = BlendMode::Alpha;
    uint32_t first = 0;  // index (ribbons, sprites) or instance (particles)
    uint32_t count = 0;
};

// Builds the see-through effects of a frame on the CPU: trails as ribbons turned towards the
// camera and fading with age, world sprites, and particle instances (smoke sorted back to
// front). Headless; the GL renderer uploads the streams.
class EffectGeometry {
public:
    void Build(const RenderWorld& world);

    const std::vector<WorldGpuVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<EffectBatch>& ribbonBatches() const { return ribbonBatches_; }
    const std::vector<ParticleGpuInstance>& particles() const { return particles_; }
    const std::vector<EffectBatch>& particleBatches() const { return particleBatches_; }

private:
    void AddTrail(const Trail& t, float now, Vector3 eye);
    void AddSprite(const WorldSprite& s, Vector3 camRight, Vector3 camUp);
    void Batch(std::vector<EffectBatch>& batches, std::string_view texture, BlendMode blend, uint32_t first);
    void BuildParticles(const RenderWorld& world);

    std::vector<WorldGpuVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<EffectBatch> ribbonBatches_;
    std::vector<ParticleGpuInstance> particles_;
    std::vector<EffectBatch> particleBatches_;

    struct Ordered {
        uint64_t key;
        const void* item;
    };
    std::vector<Ordered> order_;
    std::vector<float> depth_;
    std::vector<uint32_t> sortIndex_;
    std::vector<ParticleGpuInstance> sortScratch_;
};

}  // namespace engine
