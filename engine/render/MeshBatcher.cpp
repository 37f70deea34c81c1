#include "engine/render/MeshBatcher.h"

#include <algorithm>
#include <cstring>

namespace engine {

uint32_t MeshBatcher::TextureId(const std::string& texture) {
    if (texture.empty()) return 0;
    auto it = textureIds_.find(texture);
    if (it != textureIds_.end()) return it->second;
    auto id = static_cast<uint32_t>(textureIds_.size() + 1);
    textureIds_.emplace(texture, id);
    return id;
}

void MeshBatcher::Build(const RenderWorld& world) {
    keyed_.clear();
    instances_.clear();
    batches_.clear();
    world.meshes().ForEach([&](MeshHandle, const MeshInstance& m) {
        if (!m.visible) return;
        uint64_t key = (uint64_t(m.material.blend) << 56) | (uint64_t(m.castShadows ? 0 : 1) << 48) |
                       (uint64_t(m.kind) << 40) | TextureId(m.material.texture);
        keyed_.push_back({key, &m});
    });
    std::sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    instances_.resize(keyed_.size());
    uint64_t lastKey = ~uint64_t(0);
    for (size_t i = 0; i < keyed_.size(); ++i) {
        const MeshInstance& m = *keyed_[i].mesh;
        MeshGpuInstance& g = instances_[i];
        std::memcpy(g.model, m.world.m, sizeof g.model);
        const Material& mat = m.material;
        g.color[0] = mat.color.r;
        g.color[1] = mat.color.g;
        g.color[2] = mat.color.b;
        g.color[3] = mat.blend == BlendMode::Opaque ? 1.0f : mat.color.a;
        g.emissive[0] = mat.emissive.r;
        g.emissive[1] = mat.emissive.g;
        g.emissive[2] = mat.emissive.b;
        g.emissive[3] = mat.unlit ? 1.0f : 0.0f;
        if (keyed_[i].key != lastKey) {
            batches_.push_back({m.kind, mat.texture, mat.blend, m.castShadows, static_cast<uint32_t>(i), 0});
            lastKey = keyed_[i].key;
        }
        ++batches_.back().instanceCount;
    }
}

}  // namespace engine
