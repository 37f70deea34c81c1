/*
 * Holds the settings of a sprite graphic. The setters only store values and notify nobody;
 * AppendDraw reads the fields afresh at each call, so a change appears with the next quad built.
 * Of the fill settings only the amount is range-checked, while the origin is kept as given.
 */
#pragma once
#include <string>

#include "engine/render/ImageFill.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (or a plain colour) stretched over the rectangle, whole or cut by a fill amount.
class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string path) { sprite_ = std::move(path); }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    ImageFillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(ImageFillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float f);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    void AppendDraw(CanvasDrawList& out, const UiSpace& space, float groupAlpha) const override;
    void Reflect(FieldVisitor& v) override;

private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    // The fill fields keep their values whatever the type is, so switching to Filled picks up what
    // was set earlier.
    ImageFillMethod fillMethod_ = ImageFillMethod::Horizontal;
    int fillOrigin_ = 0;
    // Full by default, so switching to Filled alone does not make the image vanish.
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
