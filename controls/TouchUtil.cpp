#include "controls/TouchUtil.h"

namespace ironlane {

float TouchUtil::turnValue = 0.0f;

void TouchUtil::Init() {}

void TouchUtil::ResetSTK() { turnValue = 0.0f; }

}  // namespace ironlane
