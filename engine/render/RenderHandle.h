#pragma once
#include <cstdint>

namespace engine {

// A generation-checked reference to an entry of the render world. A handle whose entry has been
// removed (or whose slot was reused) resolves to nothing. The default handle is empty.
template <class TagT>
struct RenderHandle {
    using Tag = TagT;
    uint32_t slot = 0;
    uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    bool operator==(const RenderHandle&) const = default;
};

using MeshHandle = RenderHandle<struct MeshHandleTag>;
using TrailHandle = RenderHandle<struct TrailHandleTag>;
using ParticleHandle = RenderHandle<struct ParticleHandleTag>;
using SpriteHandle = RenderHandle<struct SpriteHandleTag>;

}  // namespace engine
