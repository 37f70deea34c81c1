#pragma once
#include "engine/core/Vector3.h"
#include "engine/ui/CustomMeshGraphic.h"

namespace engine {
class RectTransform;
}

namespace ironlane {

// The tutorial's dimming overlay: it covers its whole rectangle except a hole around a target
// element, and lets presses inside that hole through to the control underneath. The hole follows
// its element every frame, so a frame that moves or pulses carries the hole with it.
class HollowOutMask : public engine::CustomMeshGraphic {
    ENGINE_COMPONENT(HollowOutMask)
public:
    engine::RectTransform* _target = nullptr;  // the element the hole is cut around; none = no hole

    // Sets the hole's element and refreshes at once.
    void SetTarget(engine::RectTransform* target);

    // The hole's corners in the overlay's local space; both zero means no hole.
    engine::Vector3 targetMin() const { return _targetMin; }
    engine::Vector3 targetMax() const { return _targetMax; }
    bool HasHole() const;

    void Awake() override;
    void Update() override;
    // The overlay as a frame with a rectangular hole (8 vertices, 8 triangles), or a plain
    // rectangle when there is no hole.
    void PopulateMesh(Mesh& mesh) const override;
    // Points inside the target's screen rectangle pass through; everything else hits the overlay.
    bool IsRaycastLocationValid(engine::Vector2 screenPoint) const override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void RefreshView();
    void SetTarget(engine::Vector3 min, engine::Vector3 max);

    engine::Vector3 _targetMin;
    engine::Vector3 _targetMax;
    bool _canRefresh = true;
    engine::RectTransform* _cacheTrans = nullptr;  // the overlay's own rectangle
};

}  // namespace ironlane
