#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

// A set of layers: bit i stands for layer i (0-31).
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask None() { return LayerMask(0u); }
    // Every layer but "Ignore Raycast": what a ray tests when no mask is given.
    static constexpr LayerMask DefaultRaycastLayers() { return LayerMask(~(1u << 2)); }
    static constexpr LayerMask FromLayer(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask();
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((value >> layer) & 1u) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;

    // Name look-ups through the Layers table.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
