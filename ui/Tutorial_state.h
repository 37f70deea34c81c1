#pragma once
#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace ironlane {

// The first-run tutorial overlay. Its step (0-5) is a stored setting, "tutor"; 5 means done.
// For now the steps are recorded but the overlay stays hidden.
class Tutorial_state : public engine::Behaviour {
    ENGINE_COMPONENT(Tutorial_state)
public:
    static int tutorLv;
    static void ResetClassState() { tutorLv = 0; }

    void Init();
    void SetState(int lv, engine::Vector3 txtPos);
    void HideState(int lv);
};

}  // namespace ironlane
