#pragma once
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerInput.h"
#include "engine/scene/Scene.h"

namespace engine {

// The primary pointer and the keys of this frame. Events pushed by the platform or an input script
// are queued and applied at the start of the next frame (FramePhase::FrameStart). A frame takes at
// most one press or release, so a down and an up pushed together become a press in one frame and
// the release in the next: handlers of the press always see the pointer held.
class Input : public SceneService {
public:
    static constexpr int kFrameStartOrder = 0;

    explicit Input(Scene& scene);

    void Push(const PointerInput& e);
    void PushDown(Vector2 p) { Push({PointerInput::Kind::Down, p, 0}); }
    void PushMove(Vector2 p) { Push({PointerInput::Kind::Move, p, 0}); }
    void PushUp(Vector2 p) { Push({PointerInput::Kind::Up, p, 0}); }
    // A tap at a screen point: pressed in the next frame, released in the frame after it.
    void PushClick(Vector2 p);
    void PushKey(KeyCode key);

    // The frame-start step (run by the frame loop; tests may call it directly).
    void BeginFrame();

    Vector2 pointerPosition() const { return position_; }
    bool pointerHeld() const { return held_; }
    bool pointerPressedThisFrame() const { return pressed_; }
    bool pointerReleasedThisFrame() const { return released_; }
    // The pointer events applied this frame, in order (a down while held already reads as a move).
    const std::vector<PointerInput>& frameEvents() const { return frameEvents_; }
    bool hasPendingEvents() const { return !queue_.empty() || !later_.empty(); }

    const std::vector<KeyCode>& keysThisFrame() const { return keys_; }
    bool GetKeyDown(KeyCode key) const;

private:
    std::vector<PointerInput> queue_;
    std::vector<PointerInput> later_;  // released taps wait here one frame
    std::vector<PointerInput> frameEvents_;
    std::vector<KeyCode> pendingKeys_;
    std::vector<KeyCode> keys_;
    Vector2 position_;
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
};

}  // namespace engine
