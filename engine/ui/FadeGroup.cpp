/*
 * Group state is resolved on demand: the two static queries walk from an object up to the root and
 * cache nothing, so a changed alpha or switch counts from the next query. A null object yields the
 * neutral answer, true or 1.
 */
#include "engine/ui/FadeGroup.h"

#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"

namespace engine {

void FadeGroup::SetAlpha(float a) {
    alpha_ = Mathf::Clamp01(a);
}

bool FadeGroup::GroupsAllowInteraction(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (const FadeGroup* g = ComponentCast<const FadeGroup>(c.get());
                g && g->enabled() && !g->interactable_)
                return false;
    return true;
}

float FadeGroup::AccumulatedAlpha(const GameObject* go) {
    float a = 1.0f;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (const FadeGroup* g = ComponentCast<const FadeGroup>(c.get()); g && g->enabled())
                a *= g->alpha_;
    // Enabled groups at 0.5 and 0.4 give 0.2.
    return a;
}

void FadeGroup::Reflect(FieldVisitor& v) {
    v.Field("alpha", alpha_);
    v.Field("interactable", interactable_);
    v.Field("blocksRaycasts", blocksRaycasts_);
    // The visitor can write the field directly, bypassing SetAlpha, so the range is enforced
    // again.
    alpha_ = Mathf::Clamp01(alpha_);
}

}  // namespace engine
