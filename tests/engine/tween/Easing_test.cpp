/*
 * Checks easing curves at both ends and at two known points, then scans them for a steady rise and
 * for clamping outside 0 to 1. Both tests walk the kCases table, so a curve is covered only if it
 * has a row there.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// One curve with its expected values at a quarter and at half of the way.
struct EaseCase {
    Ease ease;
    float quarter;
    float half;
};

// Values at 0.25 and 0.5 worked out by hand from each curve's formula.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InSine, 1.0f - std::cos(0.125f * 3.14159265f), 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, std::sin(0.125f * 3.14159265f), std::sqrt(0.5f)},
    {Ease::InOutSine, 0.5f * (1.0f - std::sqrt(0.5f)), 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 1.0f - 0.421875f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InCirc, 1.0f - std::sqrt(1.0f - 0.0625f), 1.0f - std::sqrt(0.75f)},
    {Ease::OutCirc, std::sqrt(1.0f - 0.5625f), std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.5f * (1.0f - std::sqrt(0.75f)), 0.5f},
};

}  // namespace

TEST(EasingTest, EndPointsAndKnownPoints) {
    for (const EaseCase& c : kCases) {
        // Prints the enum's number with a failure, since the checks themselves do not name the
        // curve.
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
        // For example, OutQuad is 1 - (1 - 0.25)^2 = 0.4375.
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.quarter, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    }
}

TEST(EasingTest, EveryCurveRisesWithoutOvershootAndClampsItsInput) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        float prev = 0.0f;
        for (int i = 1; i <= 1000; ++i) {
            float v = Easing::Evaluate(c.ease, static_cast<float>(i) / 1000.0f);
            // The small tolerance absorbs float rounding between neighbouring steps, which can be
            // nearly equal where a curve is flat.
            EXPECT_GE(v, prev - 1e-6f);
            EXPECT_LE(v, 1.0f + 1e-6f);
            prev = v;
        }
        // Input below 0 must give the start value and input above 1 the end value.
        EXPECT_NEAR(Easing::Evaluate(c.ease, -0.5f), 0.0f, 1e-6f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 1.5f), 1.0f, 1e-6f);
    }
}
