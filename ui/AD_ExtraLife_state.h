#pragma once
#include "engine/scene/Behaviour.h"

namespace ironlane {

// The extra-life offer shown when the last tank is lost.
class AD_ExtraLife_state : public engine::Behaviour {
    ENGINE_COMPONENT(AD_ExtraLife_state)
public:
    void Init() {}
};

}  // namespace ironlane
