#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/text/TextAlign.h"

namespace engine {

class RectTransform;

// Stacks the active child rectangles from the top of this rectangle down: padding around, spacing
// between, the block placed by childAlignment. With newestFirst the last child (the newest) goes
// on top. Children keep their size (or take the inner width with controlChildWidth) and are
// anchored to the top-left corner. Runs in LateUpdate, after the frame's changes, and on demand.
class VerticalLayoutGroup : public Behaviour {
    ENGINE_COMPONENT(VerticalLayoutGroup)
public:
    float spacing = 0.0f;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    TextAlign childAlignment = TextAlign::UpperLeft;
    bool newestFirst = false;
    bool controlChildWidth = false;

    void LayoutNow();

    void Awake() override;
    void OnEnable() override { LayoutNow(); }
    void LateUpdate() override { LayoutNow(); }
    void Reflect(FieldVisitor& v) override;

private:
    std::vector<RectTransform*> items_;  // the children being stacked, kept for its storage
};

}  // namespace engine
