#pragma once
#include <cstdint>

#include "engine/core/Vector2.h"

namespace engine {

class GameObject;

enum class PointerButton : uint8_t { Left, Right, Middle };

// What a pointer handler is told. Positions in screen pixels; the object pointers are valid for the
// duration of the call only (keep a Handle to hold on to one).
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;  // where the current press began
    Vector2 delta;          // movement since the previous event
    int pointerId = 0;
    PointerButton button = PointerButton::Left;

    GameObject* pointerEnter = nullptr;     // the object under the pointer (the hit graphic's object)
    GameObject* pointerPress = nullptr;     // the element that took the press
    GameObject* rawPointerPress = nullptr;  // the object hit by the press, handler or not
    GameObject* pointerDrag = nullptr;      // the element that will be (or is being) dragged

    bool eligibleForClick = false;
    bool dragging = false;
    // Drag start waits for the pointer to move 10 pixels; an initialise-potential-drag handler may
    // clear this to start dragging at the first movement.
    bool useDragThreshold = true;
};

}  // namespace engine
