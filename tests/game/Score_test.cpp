// The score label's pop and the texts.
#include "FlowFixture.h"
#include "engine/input/Screen.h"
#include "game/Const.h"

namespace ironlane {

namespace {
// Path from the canvas down to the label, used both to find its transform and to read its Text
// component.
const char* kLabel = "Canvas/Game/PlayerHUD/img_score/Score/txt_score";
}

TEST_F(FlowTest, EveryAdditionPopsTheLabelAndQuickOnesRestartThePop) {
    StartGame();
    engine::Transform* label = game.Find(kLabel)->transform();
    GameController::AddScroe(7);
    // No frame is stepped between the addition and these two checks, so the text and the double
    // size must both be in place when AddScroe returns.
    EXPECT_EQ(game.Field(kLabel, "Text", "text"), std::to_string(GameController::score));
    EXPECT_FLOAT_EQ(label->localScale().x, 2.0f);
    game.StepSeconds(0.1);
    EXPECT_LT(label->localScale().x, 2.0f);
    GameController::AddScroe(0);  // no change, still a pop
    EXPECT_FLOAT_EQ(label->localScale().x, 2.0f);
    // Counted from the restart above: 0.25 s is enough for a whole pop.
    game.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(label->localScale().x, 1.0f);
    // Additions three frames apart catch the label while it may still be enlarged. A restart that
    // took the current size as its resting size would fail the last check.
    for (int i = 0; i < 10; ++i) {
        GameController::AddScroe(1);
        game.Step(3);
    }
    game.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(label->localScale().x, 1.0f);  // never left at double size
}

TEST(Const, TextsOfBothLanguages) {
    Const::now_Lan = Language::EN;
    EXPECT_EQ(Const::GetText("btn_ad_life"), "ONE MORE SHOT! ");
    EXPECT_EQ(Const::GetText("btn_giveUp"), "GIVE UP");
    EXPECT_EQ(Const::GetText("Barrier_killHint"), "BARRIER HIT");
    EXPECT_EQ(Const::GetText("btn_againe"), "RESTAR");  // not upper-cased: as it stands
    EXPECT_EQ(Const::GetText("txt_ad_lifeTips"), "Oops!\nOne more TANK!");
    Const::now_Lan = Language::CN;
    EXPECT_EQ(Const::GetText("Tutor_repair"), "你的坦克损坏了\n连续点击进行维修");
    EXPECT_EQ(Const::GetText("Skill_ATKToRepare"), "攻击维修(吸血)");
    EXPECT_EQ(Const::lans().size(), 31u);
    // An unknown key is a caller's fault: logged, and the key shows instead of a crash.
    EXPECT_EQ(Const::GetText("no_such_key"), "no_such_key");
}

TEST(Const, ScreenCoefficientsAgainstTheReferenceScreen) {
    engine::Screen::SetSize(1080, 2340);
    EXPECT_EQ(Const::GetW_Coefficient(), 1.0f);
    EXPECT_EQ(Const::GetH_Coefficient(), 1.0f);
    // Half the reference width: 540 / 1080 = 0.5.
    engine::Screen::SetSize(540, 1170);
    EXPECT_EQ(Const::GetW_Coefficient(), 0.5f);
    // The size is static state, so the reference screen is put back for later tests.
    engine::Screen::SetSize(1080, 2340);
}

TEST_F(FlowTest, TheSkillListHasTwelveEntriesWithSwappedIcons) {
    const auto& list = GameController::playerTankSkills;
    // An assertion, because the fixed indices below would run past a shorter list.
    ASSERT_EQ(list.size(), 12u);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(static_cast<int>(list[i].skill), i);
    EXPECT_EQ(list[11].skill, Skill::OneMoreLife);
    // The icon numbers run against the list order here: entry 8 shows icon 10 and entry 9 shows
    // icon 9.
    EXPECT_EQ(list[8].spr_skill, "UI/ico_skill_10");
    EXPECT_EQ(list[9].spr_skill, "UI/ico_skill_9");
    EXPECT_EQ(list[8].skillSub, list[11].skillSub);
}

}  // namespace ironlane
