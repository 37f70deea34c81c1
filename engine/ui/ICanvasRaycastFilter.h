#pragma once
#include "engine/core/Vector2.h"

namespace engine {

// A component that can refuse pointer hits at some screen points, for the graphic on its object
// and for every graphic below it (a mask with a hole lets presses through the hole). A filter on a
// disabled behaviour is ignored.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

}  // namespace engine
