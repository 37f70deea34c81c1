/*
 * Caches a single layer's mask and resolves it again once the table's revision has moved.
 */
#include "engine/physics/NamedLayerMask.h"

#include <utility>

#include "engine/physics/Layers.h"

namespace engine {

NamedLayerMask::NamedLayerMask(std::string name) : name_(std::move(name)) {}

LayerMask NamedLayerMask::mask() const {
    // Both revisions start at 0, so only resolved_ forces the first look-up.
    if (!resolved_ || revision_ != Layers::revision()) {
        mask_ = LayerMask::FromLayer(Layers::NameToLayer(name_));
        revision_ = Layers::revision();
        resolved_ = true;
    }
    return mask_;
}

}  // namespace engine
