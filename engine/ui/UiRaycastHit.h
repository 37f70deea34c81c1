#pragma once

namespace engine {

class GameObject;
class Graphic;

// The topmost graphic under a screen point (both empty on a miss); valid within the frame.
struct UiRaycastHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    explicit operator bool() const { return gameObject != nullptr; }
};

}  // namespace engine
