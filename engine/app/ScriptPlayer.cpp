/*
 * Splits the script's events into two index lists, one due by frame and one due by time, each with
 * a cursor that only moves forward. Deliver advances both cursors past what is due, merges the two
 * runs and sends each event to the sink, so an event goes out once.
 */
#include "engine/app/ScriptPlayer.h"

#include "engine/app/InputSink.h"

namespace engine {
namespace {
// Real times add up frame by frame; a script written from the same clock must still land exactly.
constexpr double kTimeEpsilon = 1e-9;

// Any name other than "return" and "space" gives Escape.
KeyCode KeyOf(const std::string& name) {
    if (name == "return") return KeyCode::Return;
    if (name == "space") return KeyCode::Space;
    return KeyCode::Escape;
}
}  // namespace

ScriptPlayer::ScriptPlayer(InputScript script) : script_(std::move(script)) {
    for (size_t i = 0; i < script_.events.size(); ++i)
        (script_.events[i].byTime ? byTime_ : byFrame_).push_back(i);
}

void ScriptPlayer::Deliver(int64_t frame, double realTime, InputSink& sink) {
    // Remember where the due runs begin; the loops below move the cursors to their ends. Each loop
    // stops at the first event not yet due, which is why each list must be in time order.
    size_t f = byFrameNext_, t = byTimeNext_;
    while (byFrameNext_ < byFrame_.size() && script_.events[byFrame_[byFrameNext_]].frame <= frame)
        ++byFrameNext_;
    while (byTimeNext_ < byTime_.size() &&
           script_.events[byTime_[byTimeNext_]].time <= realTime + kTimeEpsilon)
        ++byTimeNext_;
    // Merge the two due runs back into file order.
    while (f < byFrameNext_ || t < byTimeNext_) {
        // The stored values are indices into the script, so the smaller one comes first in the
        // file: frame events 0 and 3 with time events 1 and 2 go out as 0, 1, 2, 3. The range
        // tests come first so that neither list is read past its due run.
        bool takeFrame = t >= byTimeNext_ || (f < byFrameNext_ && byFrame_[f] < byTime_[t]);
        Send(script_.events[takeFrame ? byFrame_[f++] : byTime_[t++]], sink);
    }
}

void ScriptPlayer::Send(const InputEvent& e, InputSink& sink) const {
    switch (e.action) {
        case InputEvent::Action::PointerDown:
            sink.PointerDown(e.position);
            break;
        case InputEvent::Action::PointerMove:
            sink.PointerMove(e.position);
            break;
        case InputEvent::Action::PointerUp:
            sink.PointerUp(e.position);
            break;
        case InputEvent::Action::Click:
            sink.Click(e.text);
            break;
        case InputEvent::Action::Ads:
            sink.Ads(e.text);
            break;
        case InputEvent::Action::Key:
            sink.Key(KeyOf(e.text));
            break;
    }
}

}  // namespace engine
