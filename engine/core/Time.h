#pragma once
#include <cstdint>

namespace engine {

// The clocks of one scene. Game time is scaled by timeScale (0 pauses); real time is not.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 0.3333f;

    // The frame's scaled step; inside FixedUpdate it is the fixed step.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    // Scaled seconds since the scene started, up to and including this frame's step.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    int64_t frameCount() const { return frameCount_; }
    int64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    friend class FrameLoop;
    friend class Scene;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = kFixedDeltaTime;
    float timeScale_ = 1.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    int64_t frameCount_ = 0;
    int64_t fixedStepCount_ = 0;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;
};

}  // namespace engine
