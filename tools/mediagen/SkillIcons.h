#pragma once
#include "tools/mediagen/SpriteCanvas.h"

namespace ironlane::mediagen {

// The eleven skill icons "UI/ico_skill_1" … "UI/ico_skill_11", each on a round badge whose colour
// tells the family: green for the tank's survival, orange for the main gun, blue for the machine gun,
// gold for repairs.
class SkillIcons {
public:
    static constexpr int kCount = 11;
    static constexpr int kSize = 256;

    // The icon with the number of its resource path (1 … 11).
    static SpriteCanvas Draw(int number);

private:
    static void Badge(SpriteCanvas& canvas, Rgba colour);
    static void ExtraArmor(SpriteCanvas& canvas);    // 1: MaxHPUp
    static void FasterReload(SpriteCanvas& canvas);  // 2: CannonCDLow
    static void LongerAim(SpriteCanvas& canvas);     // 3: CannonAimBltUp
    static void CannonDamage(SpriteCanvas& canvas);  // 4: CannonDmgUp
    static void LongerBursts(SpriteCanvas& canvas);  // 5: MgCDLow
    static void AutoAim(SpriteCanvas& canvas);       // 6: MgRecoilLow
    static void TwoGuns(SpriteCanvas& canvas);       // 7: DoubleMg
    static void GunDamage(SpriteCanvas& canvas);     // 8: MgDmgUp
    static void QuickRepair(SpriteCanvas& canvas);   // 9: RepareTimeLow
    static void ExtraTank(SpriteCanvas& canvas);     // 10: OneMoreLife
    static void AttackRepair(SpriteCanvas& canvas);  // 11: ATKToRepare
};

}  // namespace ironlane::mediagen
