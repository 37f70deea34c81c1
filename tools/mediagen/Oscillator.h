#pragma once

namespace ironlane::mediagen {

// A band-limited oscillator (polyBLEP edges), so saws and squares stay clean at high notes.
class Oscillator {
public:
    enum class Wave { Sine, Saw, Square, Triangle };

    explicit Oscillator(Wave wave, float pulseWidth = 0.5f, float phase = 0.0f);

    // Advances by one sample at `frequency` Hz and returns the value in [-1, 1].
    float Next(float frequency);

private:
    Wave wave_;
    float width_;
    double phase_;
    float triangle_ = 0.0f;
};

}  // namespace ironlane::mediagen
