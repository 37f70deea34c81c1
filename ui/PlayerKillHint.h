#pragma once
#include <string>
#include <string_view>

#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace ironlane {

// A list of hint lines beside a gun's cursor: what a hit struck and the points it scored. Each
// line is a copy of the child "mask": it grows open, stays a second, fades and is gone 1.6 s after
// it appeared. The newest line stands first. The list stays on the screen wherever its cursor
// goes: it moves to the cursor's other side near the right or left edge and slides up or down
// near the top or bottom (the scene clips it to a few lines with a RectMask).
class PlayerKillHint : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerKillHint)
public:
    // The line for a hit: "{name}   <size=42>+{points}</size>", the points being the damage with
    // its fraction dropped.
    static std::string HitText(std::string_view killName, float dmg);

    void Awake() override;
    void LateUpdate() override;
    // Places the list beside its cursor so that it lies on the screen (see the class comment).
    void KeepOnScreen();
    // Shows one line with the text `k`; nothing while the tank is not in play.
    void ShowKillHint(const std::string& k);

private:
    static constexpr float kGrowTime = 0.2f;
    static constexpr float kStayTime = 1.0f;
    static constexpr float kFadeTime = 0.6f;
    static constexpr float kLifeTime = 1.6f;

    engine::GameObject* mask = nullptr;  // the template, a child: lives as long as the list
    engine::Vector2 n_size;

    // The list's place beside the cursor as the scene sets it, and mirrored to the other side.
    struct Placement {
        engine::Vector2 anchorMin, anchorMax, pivot, position;
    };
    Placement home_, mirrored_;
    bool placed_ = false;
};

}  // namespace ironlane
