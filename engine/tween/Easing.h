#pragma once

namespace engine {

// Easing curves of the tweens; OutQuad is the default.
enum class Ease {
    Linear,
    OutQuad,
    InQuad,
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    InCubic,
    OutCubic,
    InOutCubic,
    InCirc,
    OutCirc,
    InOutCirc,
};

// Maps linear progress in [0, 1] to eased progress; every curve runs from 0 to 1 without overshoot.
class Easing {
public:
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
