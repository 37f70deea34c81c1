/*
 * Turns the world's visible meshes into a sorted list of instanced draws. Build culls each mesh by
 * its bounding sphere, packs blend mode, shadow class, primitive kind and texture id into one
 * 64-bit key, sorts by that key, then walks the result once, writing GPU instances and opening a
 * batch wherever the key changes. Texture ids outlive a Build, while the instance and batch lists
 * are refilled by each call.
 */
#include "engine/render/MeshBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Ids count up from 1 in order of first use and stay the same between builds; 0 means no texture.
// They take the key's low 32 bits.
uint32_t MeshBatcher::TextureId(const std::string& texture) {
    if (texture.empty()) return 0;
    auto it = textureIds_.find(texture);
    if (it != textureIds_.end()) return it->second;
    auto id = static_cast<uint32_t>(textureIds_.size() + 1);
    textureIds_.emplace(texture, id);
    return id;
}

float MeshBatcher::BoundingRadius(const MeshInstance& m) {
    // Half-diagonals of the unit primitives (see PrimitiveMesh), rounded up.
    float local = 0.5001f;
    switch (m.kind) {
        case PrimitiveKind::Box:
            local = 0.8661f;
            break;
        case PrimitiveKind::Cylinder:
            local = 1.1181f;
            break;
        case PrimitiveKind::Sphere:
            local = 0.5001f;
            break;
        case PrimitiveKind::Cone:
            local = 0.7072f;
            break;
        case PrimitiveKind::Plane:
            local = 7.0711f;
            break;
        case PrimitiveKind::Quad:
            local = 0.7072f;
            break;
    }
    // The first three columns are the object's scaled axes, so the longest gives the largest
    // scale, and comparing squares leaves one root to take. A Box scaled by (1, 2, 3) gets 0.8661
    // · 3 ≈ 2.598.
    const float* a = m.world.m;
    float sx = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    float sy = a[4] * a[4] + a[5] * a[5] + a[6] * a[6];
    float sz = a[8] * a[8] + a[9] * a[9] + a[10] * a[10];
    return local * std::sqrt(std::max(sx, std::max(sy, sz)));
}

// Sort classes after the blend mode: what the camera and the sun both draw, what only the sun
// draws, what only the camera draws.
enum ShadowClass : uint64_t { kCastsInView = 0, kCastsOnly = 1, kNoShadow = 2 };

void MeshBatcher::Build(const RenderWorld& world, const ClipVolume* view, const ClipVolume* shadow) {
    keyed_.clear();
    instances_.clear();
    batches_.clear();
    world.meshes().ForEach([&](MeshHandle, const MeshInstance& m) {
        if (!m.visible) return;
        bool seen = true, casts = m.castShadows;
        if (view) {
            Vector3 centre = m.world.translation();
            float radius = BoundingRadius(m);
            seen = view->Overlaps(centre, radius);
            casts =
                casts && m.material.blend == BlendMode::Opaque && shadow && shadow->Overlaps(centre, radius);
            // A mesh outside the view stays while it still casts, because its shadow can fall on
            // something the camera sees.
            if (!seen && !casts) return;
        }
        uint64_t cls = casts ? (seen ? kCastsInView : kCastsOnly) : kNoShadow;
        // The highest field decides the order first: blend, then class, kind and texture. With
        // blend and kind both 0, class kCastsOnly and texture id 3 give 0x0001000000000003.
        uint64_t key = (uint64_t(m.material.blend) << 56) | (cls << 48) | (uint64_t(m.kind) << 40) |
                       TextureId(m.material.texture);
        keyed_.push_back({key, &m});
    });
    std::sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    instances_.resize(keyed_.size());
    // The class field is at most 2, so no key is all ones and the first mesh opens a batch, which
    // the count below relies on.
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
            uint64_t cls = (keyed_[i].key >> 48) & 0xff;
            batches_.push_back({m.kind, mat.texture, mat.blend, cls != kNoShadow, cls != kCastsOnly,
                                static_cast<uint32_t>(i), 0});
            lastKey = keyed_[i].key;
        }
        ++batches_.back().instanceCount;
    }
}

}  // namespace engine
