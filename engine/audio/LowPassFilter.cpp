#include "engine/audio/LowPassFilter.h"

#include <algorithm>

namespace engine {

void LowPassFilter::Reflect(FieldVisitor& v) {
    v.Field("cutoffFrequency", cutoffFrequency_);
    SetCutoffFrequency(cutoffFrequency_);  // data files get the same range as code
}

void LowPassFilter::SetCutoffFrequency(float hz) {
    if (!(hz == hz)) hz = LowPassBiquad::kMaxCutoff;  // NaN
    cutoffFrequency_ = std::clamp(hz, LowPassBiquad::kMinCutoff, LowPassBiquad::kMaxCutoff);
}

}  // namespace engine
