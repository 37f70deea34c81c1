#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace ironlane {

// A transient message box on the main canvas.
class MsgPop : public engine::Behaviour {
    ENGINE_COMPONENT(MsgPop)
public:
    // Shows `text` for `wait` seconds. For now the message goes to the log.
    static void Show(const std::string& text, float wait);
};

}  // namespace ironlane
