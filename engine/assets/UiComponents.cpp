/*
 * Makes interface objects available to the rest of the engine: the registry passed in learns the
 * UI component kinds and how to give an object a rectangle transform, while the global
 * animated-property registry learns which of their values can be driven by name. A call therefore
 * changes global state as well as its argument.
 */
#include "engine/assets/UiComponents.h"

#include "engine/anim/AnimatedPropertyRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Button>();
    registry.Register<Canvas>();
    registry.Register<FadeGroup>();
    registry.Register<Image>();
    registry.Register<RectMask>();
    registry.Register<Slider>();
    registry.Register<Text>();
    registry.Register<Toggle>();
    registry.Register<VerticalLayoutGroup>();
    // A canvas and everything under it are laid out in rectangles.
    registry.SetRectTransformFactory([](GameObject& go) -> Transform* { return RectTransform::Ensure(&go); },
                                     {Canvas::kKindName});
    // What clips may animate on the interface: a fade group's alpha and a graphic's colour.
    auto& props = AnimatedPropertyRegistry::global();
    props.Register<FadeGroup>(
        "alpha", [](FadeGroup& g) { return g.alpha(); }, [](FadeGroup& g, float a) { g.SetAlpha(a); });
    auto alphaOf = [](Graphic& g) { return g.color().a; };
    // Only alpha is replaced: the current colour is read, changed and set again as a whole, so
    // red, green and blue survive. Both lambdas take a Graphic&, which lets one pair serve Image
    // and Text.
    auto setAlpha = [](Graphic& g, float a) {
        Color c = g.color();
        c.a = a;
        g.SetColor(c);
    };
    props.Register<Image>("color.a", alphaOf, setAlpha);
    props.Register<Text>("color.a", alphaOf, setAlpha);
}

}  // namespace engine
