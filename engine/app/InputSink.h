#pragma once
#include <string>

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace engine {

// Where the app sends input: the platform's events and a replayed script go through the same
// calls, so a recorder can sit in between. Positions are screen pixels, origin bottom left, y up.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void PointerDown(Vector2 position) = 0;
    virtual void PointerMove(Vector2 position) = 0;
    virtual void PointerUp(Vector2 position) = 0;
    // A press at the centre of the UI element at the scene path this frame and its release the
    // next; false if there is no such element.
    virtual bool Click(const std::string& path) = 0;
    virtual void Key(KeyCode key) = 0;
    // The rewarded-video service's simulated state: "ready", "never" or "fail".
    virtual void Ads(const std::string& state) = 0;
};

}  // namespace engine
