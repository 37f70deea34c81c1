#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/physics/LayerMask.h"

namespace engine {

// The table of layer names. Built in: 0 "Default", 2 "Ignore Raycast", 5 "UI"; a game names its own
// layers with Register at set-up, before its data is loaded (the loader and the masks look names
// up here).
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;

    // Layer number of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer, empty for an unnamed or out-of-range layer.
    static std::string_view LayerToName(int layer);
    // Mask of the named layers; unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Names a layer (an empty name clears it). Returns false for a layer outside 0-31.
    static bool Register(int layer, std::string name);
    // Goes up with every Register, so a mask resolved from names once can tell when to look again.
    static uint32_t revision() { return revision_; }

private:
    static std::string* table();
    static inline uint32_t revision_ = 0;
};

}  // namespace engine
