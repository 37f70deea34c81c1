#pragma once
#include <cstdint>
#include <vector>

#include "engine/app/InputScript.h"

namespace engine {

class InputSink;

// Replays an input script: before each frame the app hands over the events that are due.
// A "frame": N event is due at the start of frame N (0 counts as the first frame, 1); a "time": S
// event at the start of the first frame that begins at S seconds of real time or later. Due events
// go out in file order.
class ScriptPlayer {
public:
    ScriptPlayer() = default;
    explicit ScriptPlayer(InputScript script);

    // `frame` is the frame about to run, `realTime` the real seconds elapsed before it.
    void Deliver(int64_t frame, double realTime, InputSink& sink);
    bool finished() const { return byFrameNext_ >= byFrame_.size() && byTimeNext_ >= byTime_.size(); }
    const InputScript& script() const { return script_; }

private:
    void Send(const InputEvent& e, InputSink& sink) const;

    InputScript script_;
    // Each kind is in time order on its own (the script is checked for that).
    std::vector<size_t> byFrame_, byTime_;
    size_t byFrameNext_ = 0, byTimeNext_ = 0;
};

}  // namespace engine
