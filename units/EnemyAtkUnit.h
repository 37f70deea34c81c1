#pragma once
#include <vector>

#include "engine/event/Event.h"
#include "units/EnemyFixedUnit.h"

namespace ironlane {

// An enemy that attacks: every frame it looks for targets within atk_range and keeps the attack
// switch Can_atk, raising onAtk(true) when a target comes into range and onAtk(false) when the last
// one leaves or the enemy is despawned.
class EnemyAtkUnit : public EnemyFixedUnit {
public:
    float atk_range = 100.0f;
    // Raised with the new value whenever the attack switch changes.
    engine::Event<bool> onAtk;
    // The targets found by the latest search.
    std::vector<engine::Collider*> cols;

    bool Can_atk() const { return can_atk; }
    // A different value raises onAtk(value), then is stored; the same value does nothing.
    void Can_atk(bool value);

    void Update() override;
    void OnDisable() override;
    void Reflect(engine::FieldVisitor& v) override;

protected:
    // Room for a search's targets is taken when the enemy is made, so a new enemy's first target
    // in range costs no allocation in the middle of play.
    EnemyAtkUnit() { cols.reserve(kTargetsReserved); }
    static constexpr size_t kTargetsReserved = 4;

private:
    bool can_atk = false;
};

}  // namespace ironlane
