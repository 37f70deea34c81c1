#pragma once
#include "engine/scene/Behaviour.h"

namespace ironlane {

// The sound settings panel: effects and music switches.
class Sound_Music_state : public engine::Behaviour {
    ENGINE_COMPONENT(Sound_Music_state)
};

}  // namespace ironlane
