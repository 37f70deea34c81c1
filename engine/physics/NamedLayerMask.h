#pragma once
#include <cstdint>
#include <string>

#include "engine/physics/LayerMask.h"

namespace engine {

// The mask of one layer known by name, looked up in the Layers table the first time it is asked
// for and again only after a layer was named anew, so code that casts every frame keeps the number
// instead of comparing names. An unknown name gives the empty mask, as Layers::GetMask does.
class NamedLayerMask {
public:
    explicit NamedLayerMask(std::string name);
    LayerMask mask() const;

private:
    std::string name_;
    mutable LayerMask mask_;
    mutable uint32_t revision_ = 0;
    mutable bool resolved_ = false;
};

}  // namespace engine
