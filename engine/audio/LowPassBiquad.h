#pragma once

namespace engine {

// A stereo second-order low-pass (the RBJ cookbook shape, Q = 1/sqrt 2) in direct form I.
// The history is kept between buffers; while bypassed it still records the signal, so
// switching the filter in or out does not click.
class LowPassBiquad {
public:
    static constexpr float kMinCutoff = 10.0f;
    static constexpr float kMaxCutoff = 22000.0f;

    // Sets the cutoff once per buffer; at kMaxCutoff or above the filter passes the signal unchanged.
    void SetCutoff(float cutoffHz, float sampleRate);
    bool bypassed() const { return bypass_; }
    // Filters one stereo frame in place.
    void Process(float& left, float& right) {
        left = static_cast<float>(Step(left, 0));
        right = static_cast<float>(Step(right, 1));
    }
    void Reset();

private:
    double Step(double x, int c) {
        double y = bypass_ ? x : b0_ * x + b1_ * x1_[c] + b2_ * x2_[c] - a1_ * y1_[c] - a2_ * y2_[c];
        x2_[c] = x1_[c];
        x1_[c] = x;
        y2_[c] = y1_[c];
        y1_[c] = y;
        return y;
    }

    bool bypass_ = true;
    float cutoff_ = -1.0f;
    float rate_ = 0.0f;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_[2] = {0, 0}, x2_[2] = {0, 0}, y1_[2] = {0, 0}, y2_[2] = {0, 0};
};

}  // namespace engine
