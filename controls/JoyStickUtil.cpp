#include "controls/JoyStickUtil.h"

namespace ironlane {

bool JoyStickUtil::isdraging = false;

}  // namespace ironlane
