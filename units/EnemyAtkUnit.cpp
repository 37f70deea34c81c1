/*
 * Turns a sphere search each frame into attack events, raised only when the result flips between
 * empty and not empty.
 */
#include "units/EnemyAtkUnit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace ironlane {

void EnemyAtkUnit::Can_atk(bool value) {
    if (value == can_atk) return;
    // Listeners run before the store, so one that reads Can_atk() here still gets the old value.
    onAtk.Invoke(value);
    can_atk = value;
}

void EnemyAtkUnit::Update() {
    EnemyFixedUnit::Update();
    cols.clear();
    engine::Physics::OverlapSphere(transform()->position(), atk_range, GetTargetMask(), cols);
    Can_atk(!cols.empty());
}

void EnemyAtkUnit::OnDisable() {
    EnemyFixedUnit::OnDisable();
    cols.clear();
    // Tells listeners to stop if an attack was still running.
    Can_atk(false);
}

void EnemyAtkUnit::Reflect(engine::FieldVisitor& v) {
    EnemyFixedUnit::Reflect(v);
    v.Field("atk_range", atk_range);
    v.Field("can_atk", can_atk);
    v.RefList("cols", cols);
}

}  // namespace ironlane
