#pragma once
#include "engine/scene/Behaviour.h"

namespace ironlane {

// The steering pad. Its value runs from -1 (full left) to 1 (full right).
class TouchUtil : public engine::Behaviour {
    ENGINE_COMPONENT(TouchUtil)
public:
    static float turnValue;

    void Init();
    // Back to rest: knob centred, no turn.
    void ResetSTK();
};

}  // namespace ironlane
