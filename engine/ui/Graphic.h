#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class CanvasDrawList;
class UiSpace;

// Something the canvas draws in its rectangle: a colour, whether it takes pointer hits, and a
// material for the renderer. Adding one to an object gives the object a rectangle.
class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    const std::string& material() const { return material_; }
    void SetMaterial(std::string m) { material_ = std::move(m); }

    // Run-time multipliers that data files never store: the state tint of a button and the
    // show/hide alpha of a toggle's mark.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    float markAlpha() const { return markAlpha_; }
    void SetMarkAlpha(float a) { markAlpha_ = a; }

    RectTransform* rectTransform() const;
    // colour × tint, with its alpha also multiplied by the mark alpha and the fade groups' alpha.
    Color DrawColor(float groupAlpha) const;

    // Whether the screen point is on the graphic (inside its rectangle). Hit filters are applied by
    // the event system on top of this.
    virtual bool Raycast(Vector2 screenPoint) const;
    // Adds what the graphic draws, placed in `space`; `groupAlpha` is the product of the fade
    // groups above it.
    virtual void AppendDraw(CanvasDrawList& out, const UiSpace& space, float groupAlpha) const = 0;

    void Awake() override;
    void Reflect(FieldVisitor& v) override;

protected:
    Graphic() = default;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    std::string material_;
    Color tint_ = Color::white();
    float markAlpha_ = 1.0f;
};

}  // namespace engine
