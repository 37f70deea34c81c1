#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {
class Text;
}  // namespace engine

namespace ironlane {

// A transient message box on the main canvas: fades in, stays popWait seconds, fades out and is
// destroyed popWait + 0.5 s after its first frame. Several may show at once, each on its own timers.
class MsgPop : public engine::Behaviour {
    ENGINE_COMPONENT(MsgPop)
public:
    static constexpr const char* kTemplatePath = "Prefab/UI/MsgPop";

    // The most recently made pop-up (empty once it is gone).
    static engine::Handle<MsgPop> instans;
    static void ResetClassState() { instans.Reset(); }

    // Makes a pop-up under the global "Canvas" showing `text` for `waitF` seconds; nullptr if
    // there is no canvas or no template.
    static MsgPop* Show(const std::string& text, float waitF);

    engine::Text* popText = nullptr;  // on a child of the pop-up
    float popWait = 1.0f;

    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kExtraLife = 0.5f;
};

}  // namespace ironlane
