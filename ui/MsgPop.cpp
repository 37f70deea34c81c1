#include "ui/MsgPop.h"

#include "engine/core/Log.h"

namespace ironlane {

void MsgPop::Show(const std::string& text, float) { engine::Log::Info(text); }

}  // namespace ironlane
