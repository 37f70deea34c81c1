#include "engine/ui/UiClick.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool UiShown(const GameObject* element) {
    if (!element || !element->activeInHierarchy()) return false;
    const Canvas* canvas = element->GetComponentInParent<Canvas>();
    return canvas && canvas->enabled();
}

bool UiClick(GameObject* element) {
    if (!element || !element->scene()) return false;
    RectTransform* rt = ComponentCast<RectTransform>(element->transform());
    if (!rt) return false;
    // A tap at a hidden element's place would press whatever is drawn there instead.
    if (!UiShown(element)) return false;
    // The canvas may not have seen a screen resize yet.
    if (Canvas* c = element->GetComponentInParent<Canvas>()) c->Refresh();
    element->scene()->Service<Input>().PushClick(rt->worldCenter());
    return true;
}

bool UiClick(Scene& scene, std::string_view path) {
    return UiClick(scene.FindPath(path));
}

}  // namespace engine
