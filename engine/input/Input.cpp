/*
 * Turns queued pointer and key events into the state of one frame. The push methods only append to
 * queues; BeginFrame, which the constructor registers with the scene, drains them and rewrites
 * what the getters return.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Input::Input(Scene& scene) {
    scene.AddSystem(FramePhase::FrameStart, kFrameStartOrder, [this] { BeginFrame(); });
}

void Input::Push(const PointerInput& e) {
    queue_.push_back(e);
}

void Input::PushClick(Vector2 p) {
    queue_.push_back({PointerInput::Kind::Down, p, 0});
    later_.push_back({PointerInput::Kind::Up, p, 0});
}

void Input::PushKey(KeyCode key) {
    pendingKeys_.push_back(key);
}

void Input::BeginFrame() {
    frameEvents_.clear();
    keys_.swap(pendingKeys_);
    pendingKeys_.clear();
    pressed_ = released_ = false;

    bool changedHeld = false;
    size_t used = 0;
    for (; used < queue_.size(); ++used) {
        PointerInput e = queue_[used];
        if (e.kind == PointerInput::Kind::Down) {
            if (held_) {
                e.kind = PointerInput::Kind::Move;
            } else {
                // The second change of the held state stays queued with everything behind it:
                // Down, Up, Down pushed together take three frames.
                if (changedHeld) break;
                held_ = pressed_ = changedHeld = true;
            }
        } else if (e.kind == PointerInput::Kind::Up) {
            if (!held_) {
                e.kind = PointerInput::Kind::Move;
            } else {
                if (changedHeld) break;
                held_ = false;
                released_ = changedHeld = true;
            }
        }
        position_ = e.position;
        frameEvents_.push_back(e);
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));
    // Joined after the loop, so a tap's Up can't apply in this frame even if its Down was read as
    // a Move.
    queue_.insert(queue_.end(), later_.begin(), later_.end());
    later_.clear();
}

bool Input::GetKeyDown(KeyCode key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

}  // namespace engine
