#pragma once
#include "engine/scene/Behaviour.h"

namespace ironlane {

// The tutorial's dark overlay with a hole over the control being taught.
class HollowOutMask : public engine::Behaviour {
    ENGINE_COMPONENT(HollowOutMask)
};

}  // namespace ironlane
