#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/ClipVolume.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// Per-instance data of a mesh as the GPU reads it.
struct MeshGpuInstance {
    float model[16];
    float color[4];
    float emissive[4];  // w = 1 for unlit materials
};

// Instances that share a primitive, a texture and a blend mode: one instanced draw.
struct MeshBatch {
    PrimitiveKind kind = PrimitiveKind::Box;
    std::string_view texture;
    BlendMode blend = BlendMode::Opaque;
    bool castShadows = true;
    bool inView = true;  // false: drawn only into the shadow map
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

// Groups the world's visible mesh instances into batches, opaque first (shadow casters in view,
// then casters only the sun sees, then the rest), then transparent ones, and packs their
// instance data in batch order.
class MeshBatcher {
public:
    // With a `view` volume, objects whose bounding sphere misses it are left out of the view;
    // casters then count only where they overlap the `shadow` volume (none without one). With
    // no volumes every visible object is kept.
    void Build(const RenderWorld& world, const ClipVolume* view = nullptr,
               const ClipVolume* shadow = nullptr);

    // A sphere round the object's origin that holds the whole primitive under its pose.
    static float BoundingRadius(const MeshInstance& m);

    const std::vector<MeshGpuInstance>& instances() const { return instances_; }
    const std::vector<MeshBatch>& batches() const { return batches_; }

private:
    uint32_t TextureId(const std::string& texture);

    struct Keyed {
        uint64_t key;
        const MeshInstance* mesh;
    };
    std::vector<Keyed> keyed_;
    std::vector<MeshGpuInstance> instances_;
    std::vector<MeshBatch> batches_;
    std::unordered_map<std::string, uint32_t> textureIds_;
};

}  // namespace engine
