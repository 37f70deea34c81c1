#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Scene;

// The root of a UI tree, in one of two modes.
// Overlay (the default), at the top level of the scene: its rectangle covers the screen and its
// scale maps reference pixels (a 1080 × 2340 portrait screen) to screen pixels by the width, so
// below it positions are screen pixels (origin bottom left, y up) and sizes are reference
// pixels × scaleFactor. Only overlays take pointer events.
// World space, anywhere in the scene: a flat panel in the 3D view at its own transform, its
// rectangle and its children's sized in world units as the data sets them (children scale
// reference pixels down, e.g. 0.01). It is drawn with the 3D view, hidden by what stands in
// front of it; `pixelsPerUnit` sets how finely its text is rasterised.
class Canvas : public Behaviour {
    ENGINE_COMPONENT(Canvas)
public:
    // Stored as numbers in data files.
    enum class RenderMode : uint8_t { Overlay = 0, WorldSpace = 1 };

    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 2340.0f;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    bool worldSpace() const { return renderMode_ == RenderMode::WorldSpace; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float v) { pixelsPerUnit_ = v > 0.0f ? v : kDefaultPixelsPerUnit; }

    // screen width / 1080.
    static float scaleFactor();

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    RectTransform* rectTransform() const;
    // An overlay fits its rectangle to the current screen size (cheap when nothing changed); a
    // world-space canvas keeps its own.
    void Refresh();

    // The active, enabled overlay canvases at the top level of the scene, refreshed, lowest
    // sorting order first (drawn first, hit last); equal orders keep the scene's order.
    static void ActiveCanvases(const Scene& scene, std::vector<Canvas*>& out);
    // The enabled world-space canvases on active objects anywhere in the scene, lowest sorting
    // order first.
    static void WorldCanvases(Scene& scene, std::vector<Canvas*>& out);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

private:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;
    void UpdateRegistration();

    int sortingOrder_ = 0;
    RenderMode renderMode_ = RenderMode::Overlay;
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
    Scene* registeredIn_ = nullptr;  // the scene whose world-space list holds this canvas
};

}  // namespace engine
