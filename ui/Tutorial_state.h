#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Animation;
class Image;
class Text;
}  // namespace engine

namespace ironlane {

class HollowOutMask;

// The first-run tutorial: five steps in a fixed order (choose a skill, steer, machine guns, main
// gun, repair). Other parts of the game call SetState when a step's moment comes and HideState when
// the player has done it; both act only on the current step. The step is stored as "tutor", so a
// finished tutorial never comes back and an unfinished one resumes where it stopped.
class Tutorial_state : public engine::Behaviour {
    ENGINE_COMPONENT(Tutorial_state)
public:
    static constexpr int kSteps = 5;  // tutorLv == kSteps: finished
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseTime = 0.8f;

    // The current step, 0 … 4, or 5 when finished (class-wide: the tank reads it at a game's start).
    static int tutorLv;
    static void ResetClassState() { tutorLv = 0; }

    HollowOutMask* outMask = nullptr;
    engine::Image* t_skill = nullptr;
    engine::Image* t_move = nullptr;
    engine::Image* t_shoot = nullptr;
    engine::Image* t_fire = nullptr;
    engine::Image* t_repair = nullptr;
    std::vector<engine::Image*> t_imgs;  // the five frames in step order
    std::vector<std::string> t_txts;     // the five instructions, translated
    engine::Animation* anim_hand = nullptr;
    engine::Text* txt_tutor = nullptr;
    engine::TweenHandle twn_txt;  // the current frame's pulse

    // Called once by the registry: finds the parts and loads the stored step.
    void Init();
    // Shows step `lv` with its text at the local position `txtPos`, if `lv` is the current step and
    // the game is not paused.
    void SetState(int lv, engine::Vector3 txtPos);
    // Completes step `lv`, if it is the current one: the overlay goes and the next step is stored.
    void HideState(int lv);
    // The game was lost in the middle of a step: the overlay goes
    // so it cannot cover the screens that follow, and the step stays the current one, shown again
    // at its next moment.
    void Interrupt();

    void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace ironlane
