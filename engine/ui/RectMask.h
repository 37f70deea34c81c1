#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {

// Clips everything drawn below its object (not the object's own graphics) to the object's
// rectangle on screen, so a list that outgrows its box shows only what fits. Nested masks clip
// to where they overlap. A disabled mask clips nothing. It changes drawing only, not hit tests.
class RectMask : public Behaviour {
    ENGINE_COMPONENT(RectMask)
};

}  // namespace engine
