#pragma once
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiRaycastHit.h"

namespace engine {

class Canvas;

// Turns the primary pointer into UI events (FramePhase::UiEvents, before Update):
// - a press sends enter to the object under the pointer and its ancestors, then down to the first
//   element up the hierarchy that handles it (the click handler there if none does);
// - movement past 10 pixels from the press (or any movement when the drag handler cleared
//   useDragThreshold) starts a drag, and drags follow in the same frame; when the dragged element
//   is not the pressed one, the press gets its up and loses its click;
// - a release sends up to the pressed element wherever it is, click only if released over the same
//   element, end-drag, then exit to everything hovered (a lifted finger hovers nothing).
// The topmost hit graphic wins: canvases by sorting order, within one the last drawn. A graphic
// counts if it is enabled, a hit target, its rectangle holds the point and every hit filter on it
// or its ancestors accepts the point; a fade group with blocksRaycasts off hides its subtree.
// Only active and enabled behaviours receive events.
class EventSystem : public SceneService {
public:
    static constexpr int kUiEventsOrder = 100;
    static constexpr float kDragThreshold = 10.0f;

    explicit EventSystem(Scene& scene);

    UiRaycastHit Raycast(Vector2 screenPoint) const;
    // The UiEvents step (run by the frame loop; tests may call it directly after Input::BeginFrame).
    void Process();

    // Whether a hit target is under the primary pointer now.
    bool IsPointerOverUi() const;
    GameObject* pressedObject() const { return press_.get(); }
    GameObject* hoveredObject() const { return enter_.get(); }
    bool dragging() const { return pressed_ && data_.dragging; }

private:
    void Press();
    void Move();
    void Release();
    void UpdateHover(GameObject* target);
    PointerEventData& Data();

    Scene& scene_;
    Input& input_;
    bool pressed_ = false;
    PointerEventData data_;
    Handle<GameObject> enter_, press_, rawPress_, drag_;
    std::vector<Handle<GameObject>> hovered_;             // the entered object and its ancestors, child first
    std::vector<GameObject*> chainScratch_, oldScratch_;  // UpdateHover's working lists
    mutable std::vector<Canvas*> canvases_;
};

}  // namespace engine
