#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {

class GameObject;

// Fades and gates a whole subtree: its alpha multiplies into every graphic below (through nested
// groups too) without changing hit testing; interactable=false makes the buttons, toggles and
// sliders below ignore input; blocksRaycasts=false hides the subtree from pointer hits. A disabled
// group does nothing.
class FadeGroup : public Behaviour {
    ENGINE_COMPONENT(FadeGroup)
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }

    // Whether every enabled group on the object and its ancestors allows interaction.
    static bool GroupsAllowInteraction(const GameObject* go);
    // The product of the enabled groups' alphas on the object and its ancestors.
    static float AccumulatedAlpha(const GameObject* go);

    void Reflect(FieldVisitor& v) override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
