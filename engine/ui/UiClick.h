#pragma once
#include <string_view>

namespace engine {

class GameObject;
class Scene;

// For input scripts and tests: queues a tap at the centre of a UI element (its rectangle's centre
// in screen pixels), pressed in the next frame and released in the frame after. Whatever is
// topmost there takes it, as for a finger. False, and no tap, if the object has no rectangle or is
// not shown (see UiShown).
bool UiClick(GameObject* element);
// Whether the element is on screen: active with all its parents, below an enabled canvas.
bool UiShown(const GameObject* element);
// The same for an element named by its scene path ("Canvas/UI/MainBtns/btn_startGame").
bool UiClick(Scene& scene, std::string_view path);

}  // namespace engine
