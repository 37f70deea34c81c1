#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Scene;

// The overlay canvas: the root of a UI tree, at the top level of the scene. Its rectangle covers
// the screen and its scale maps reference pixels (a 1080 × 2340 portrait screen) to screen pixels
// by the width, so below it positions are screen pixels (origin bottom left, y up) and sizes are
// reference pixels × scaleFactor.
class Canvas : public Behaviour {
    ENGINE_COMPONENT(Canvas)
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 2340.0f;

    // screen width / 1080.
    static float scaleFactor();

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    RectTransform* rectTransform() const;
    // Fits the rectangle to the current screen size (cheap when nothing changed).
    void Refresh();

    // The active, enabled canvases at the top level of the scene, refreshed, lowest sorting order
    // first (drawn first, hit last); equal orders keep the scene's order.
    static void ActiveCanvases(const Scene& scene, std::vector<Canvas*>& out);

    void Awake() override;
    void OnEnable() override;
    void Reflect(FieldVisitor& v) override;

private:
    int sortingOrder_ = 0;
};

}  // namespace engine
