#pragma once
#include "engine/core/Vector2.h"

namespace engine {

class Scene;

// What the window host runs: a game it steps on the window's time, draws from its scene and
// hands the window's input to. The app's run implements it.
class HostedGame {
public:
    virtual ~HostedGame() = default;

    virtual Scene& scene() = 0;
    virtual bool finished() const = 0;
    // One frame of this many real seconds.
    virtual void Step(double realDeltaSeconds) = 0;
    // The fixed frame time of a capture (screenshots and tests step by it, so they repeat).
    virtual double fixedFrameTime() const = 0;
    // While true the game plays a script: live pointer input must not join it.
    virtual bool scriptPlaying() const = 0;
    // While true a bot plays (the attract mode): live pointer input must not join it either.
    virtual bool autoplaying() const { return false; }

    // Pointer events in the game's screen pixels (origin bottom left, y up).
    virtual void PointerDown(Vector2 position) = 0;
    virtual void PointerMove(Vector2 position) = 0;
    virtual void PointerUp(Vector2 position) = 0;
    // Escape or the phone's back key: what it does is the game's to say.
    virtual void BackKey() = 0;
};

}  // namespace engine
