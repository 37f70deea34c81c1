#pragma once
#include "engine/event/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Raises onClick when clicked (pressed and released over it) while interactable.
class Button : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Button)
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
