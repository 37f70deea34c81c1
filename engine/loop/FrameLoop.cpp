/*
 * Advances the scene's clock, then runs its phases in order, with zero or more fixed steps between
 * the starts and the UI events. Time left over from the fixed steps stays in the accumulator for
 * the next frame.
 */
#include "engine/loop/FrameLoop.h"

#include <algorithm>

namespace engine {
namespace {
// Steps are taken while the accumulator holds a whole step, give or take rounding.
constexpr double kStepEpsilon = 1e-7;
}  // namespace

void FrameLoop::RunFrame(double realDeltaSeconds) {
    Time& t = scene_.time();
    realDeltaSeconds = std::max(0.0, realDeltaSeconds);
    ++t.frameCount_;
    t.unscaledDeltaTime_ = static_cast<float>(realDeltaSeconds);
    t.unscaledTime_ += realDeltaSeconds;
    // The cap bounds how many fixed steps a long frame can cause; unscaledTime_ still receives the
    // full delta.
    double scaled = std::min(realDeltaSeconds * t.timeScale_, static_cast<double>(Time::kMaximumDeltaTime));
    t.deltaTime_ = static_cast<float>(scaled);
    t.time_ += scaled;

    scene_.RunPhase(FramePhase::FrameStart);
    scene_.RunStarts();

    t.accumulator_ += scaled;
    // With a step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 over.
    while (t.accumulator_ + kStepEpsilon >= t.fixedDeltaTime_) {
        t.accumulator_ -= t.fixedDeltaTime_;
        ++t.fixedStepCount_;
        t.fixedTime_ += t.fixedDeltaTime_;
        t.inFixedStep_ = true;
        scene_.RunFixedUpdates();
        scene_.RunPhase(FramePhase::FixedPhysics);
        scene_.tasks().RunFixedPass();
        t.inFixedStep_ = false;
    }
    // The epsilon can admit a step slightly early, leaving a tiny negative remainder.
    if (t.accumulator_ < 0.0) t.accumulator_ = 0.0;

    scene_.RunPhase(FramePhase::UiEvents);
    scene_.RunUpdates();
    scene_.tasks().RunFramePass();
    scene_.RunPhase(FramePhase::AfterTasks);
    scene_.RunLateUpdates();
    scene_.FlushDestroyed();
    scene_.RunPhase(FramePhase::EndOfFrame);
}

}  // namespace engine
