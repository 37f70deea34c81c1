/*
 * Checks that hit hints appear beside the aiming cursors and message pop-ups on the canvas, and
 * that both vanish on time. The fixture clicks through the title and the skill choice until the
 * tank is in play, since hints shown outside play are dropped. The tests then call the hint list
 * or the pop-up directly and step the game's clock, reading sizes, alphas and handles at moments
 * chosen just before and just after a deadline. Changing a duration in the code under test
 * therefore means recomputing these steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTools.h"
#include "support/GameHarness.h"
#include "tank/PlayerTankUnit.h"
#include "ui/MsgPop.h"
#include "ui/PlayerKillHint.h"

namespace ironlane {
namespace {

// The points are cut, not rounded: 80.9 gives +80 and 9.99 gives +9, where rounding would give 81
// and 10. An empty name still leaves the three spaces before the size tag, and a hit under one
// point reads +0.
TEST(KillHintText, NamesTheHitAndTruncatesThePoints) {
    struct Case {
        const char* name;
        float dmg;
        const char* text;
    };
    for (Case c :
         {Case{"Bunker", 80.9f, "Bunker   <size=42>+80</size>"},
          Case{"Zero", 9.99f, "Zero   <size=42>+9</size>"},
          Case{"AT gun", 100.0f, "AT gun   <size=42>+100</size>"}, Case{"", 0.5f, "   <size=42>+0</size>"}})
        EXPECT_EQ(PlayerKillHint::HitText(c.name, c.dmg), c.text) << c.dmg;
}

// The real scene: the two hint lists beside the cursors and the pop-up on the canvas.
class HintsTest : public ::testing::Test {
protected:
    static constexpr const char* kCannonList = "Canvas/Game/PlayerCtrl/PlayerTankAim/KillsHolder";
    static constexpr float kLineWidth = 400.0f, kLineHeight = 52.0f;  // the scene's template
    GameHarness game;

    void SetUp() override {
        game.Step(2);
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
        // Hints depend on this flag, so a start that failed to put the tank in play stops here
        // instead of showing up later as missing lines.
        ASSERT_TRUE(PlayerTankUnit::isPlayerAct);
    }
    // The shown hint lines of a list, in sibling order.
    std::vector<engine::GameObject*> Lines(const char* list) {
        // The list's children also include the hidden template and may include lines already
        // queued for destruction, so both are filtered out before lines are counted.
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : game.Find(list)->transform()->children())
            if (t->gameObject()->activeSelf() && !t->gameObject()->isQueuedForDestroy())
                out.push_back(t->gameObject());
        return out;
    }
    static std::string TextOf(engine::GameObject* line) {
        return line->GetComponentInChildren<engine::Text>(true)->text();
    }
};

TEST_F(HintsTest, NoHintWhileTheTankIsNotInPlay) {
    // SetUp has just asserted that this flag is true, so clearing it is the one change that can
    // keep the two lists empty.
    PlayerTankUnit::isPlayerAct = false;
    GameTools::Init()->cannonHint->ShowKillHint("Bunker   <size=42>+80</size>");
    GameTools::Init()->mgHint->ShowKillHint("Zero   <size=42>+9</size>");
    game.Step();
    EXPECT_TRUE(Lines(kCannonList).empty());
    EXPECT_TRUE(Lines("Canvas/Game/PlayerCtrl/PlayerMGAim/KillsHolder").empty());
}

TEST_F(HintsTest, TwoHitsShowTwoLinesNewestOnTopEachGoneOnItsOwnTimer) {
    PlayerKillHint* list = GameTools::Init()->cannonHint;
    ASSERT_TRUE(list);
    list->ShowKillHint(PlayerKillHint::HitText("Bunker", 80.9f));
    game.StepSeconds(0.5);
    list->ShowKillHint(PlayerKillHint::HitText("Zero", 9.99f));
    game.Step();

    std::vector<engine::GameObject*> lines = Lines(kCannonList);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(TextOf(lines[0]), "Zero   <size=42>+9</size>") << "the newest first";
    EXPECT_EQ(TextOf(lines[1]), "Bunker   <size=42>+80</size>");
    EXPECT_GT(lines[0]->transform()->position().y, lines[1]->transform()->position().y) << "and above";
    // Both lines are destroyed during this test. A handle turns false when its object goes,
    // whereas the raw pointers in `lines` would dangle.
    engine::Handle<engine::GameObject> older(lines[1]), newer(lines[0]);
    int hiddenTemplates = 0;
    for (engine::Transform* t : game.Find(kCannonList)->transform()->children())
        if (!t->gameObject()->activeSelf()) ++hiddenTemplates;
    EXPECT_EQ(hiddenTemplates, 1) << "the template stays hidden; only copies show";

    // The older line grew to the template's size within 0.2 s and has started to fade after 1 s.
    auto* rect = dynamic_cast<engine::RectTransform*>(older->transform());
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, kLineHeight);
    // The newer line is only about 0.7 s old at this point, short of the 1 s at which fading
    // starts, so its alpha must still be exactly 1.
    game.StepSeconds(0.7);  // 1.2 s after the first hit
    EXPECT_LT(older->GetComponent<engine::FadeGroup>()->alpha(), 0.9f);
    EXPECT_FLOAT_EQ(newer->GetComponent<engine::FadeGroup>()->alpha(), 1.0f);

    game.StepSeconds(0.45);  // 1.65 s after the first, 1.15 s after the second
    EXPECT_FALSE(older) << "gone 1.6 s after its creation";
    EXPECT_TRUE(newer);
    // This takes the newer line to about 1.65 s, past its own 1.6 s end.
    game.StepSeconds(0.5);
    EXPECT_FALSE(newer);
}

TEST_F(HintsTest, ALineOpensFromZeroHeight) {
    GameTools::Init()->mgHint->ShowKillHint("x");
    std::vector<engine::GameObject*> lines = Lines("Canvas/Game/PlayerCtrl/PlayerMGAim/KillsHolder");
    ASSERT_EQ(lines.size(), 1u);
    auto* rect = dynamic_cast<engine::RectTransform*>(lines[0]->transform());
    // No frame has run since the call, so this reads the height the line is created with. The
    // width is already full, because only the height grows.
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 0.0f);
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, kLineWidth);
    // Three frames end inside the 0.2 s of growth, so the height must lie strictly between zero
    // and the template's.
    game.Step(3);
    EXPECT_GT(rect->sizeDelta().y, 0.0f);
    EXPECT_LT(rect->sizeDelta().y, kLineHeight);
}

// Lifetimes are the wait plus 0.5 s: 2.5 s for the first pop-up and 1.5 s for the second. The
// second is shown about 1 s after the first, so both end at nearly the same moment although their
// waits differ.
TEST_F(HintsTest, PopUpsFadeInAndAreGoneAfterTheirWaitPlusHalfASecondEachOnItsOwnTimer) {
    MsgPop* first = MsgPop::Show("Oops! seems the Ads are still loading", 2.0f);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform()->parent()->name(), "Canvas");
    EXPECT_EQ(first->popText->text(), "Oops! seems the Ads are still loading");
    engine::Handle<MsgPop> a(first);
    game.Step();  // the first frame: its timers start here
    game.StepSeconds(1.0);
    engine::Handle<MsgPop> b(MsgPop::Show("second", 1.0f));
    EXPECT_TRUE(MsgPop::instans == b.get()) << "the newest";
    game.Step();
    auto* groupA = a->gameObject()->GetComponent<engine::FadeGroup>();
    EXPECT_FLOAT_EQ(groupA->alpha(), 1.0f) << "faded in over 0.2 s";
    EXPECT_LT(b->gameObject()->GetComponent<engine::FadeGroup>()->alpha(), 0.2f)
        << "the second is just starting";

    game.StepSeconds(1.4);  // 2.4 s into the first
    // `groupA` is a raw pointer into the first pop-up, so the pop-up must be proved alive before
    // the pointer is read again.
    ASSERT_TRUE(a);
    EXPECT_LT(groupA->alpha(), 0.6f) << "fading out after its wait";
    game.StepSeconds(0.15);  // 2.55 s into the first, 1.55 s into the second
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(MsgPop::instans);
}

TEST_F(HintsTest, APopUpOutlivesItsWaitByHalfASecond) {
    engine::Handle<MsgPop> pop(MsgPop::Show("hold", 1.0f));
    game.Step();
    // The two steps bracket the end at 1.0 + 0.5 = 1.5 s: still there at 1.45 s, gone at 1.55 s.
    game.StepSeconds(1.45);
    EXPECT_TRUE(pop);
    game.StepSeconds(0.1);
    EXPECT_FALSE(pop);
}

// Wherever a cursor stands, its list lies wholly on the screen: beside the cursor on the right
// where there is room, on its left near the right edge, slid in at the top and bottom.
TEST_F(HintsTest, TheListsStayOnTheScreenWhereverTheirCursorIs) {
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    struct Case {
        float x, y;
        // `Either` checks only the screen bounds, for places where the side is not fixed by the
        // test. The last case puts the cursor itself off the screen, and the list must still lie
        // inside it.
        enum Side { Right, Left, Either } side;
    } cases[] = {
        {540, 1400, Case::Right}, {100, 1200, Case::Right},  {1000, 1200, Case::Left},
        {1060, 2330, Case::Left}, {20, 10, Case::Right},     {540, 2340, Case::Either},
        {700, 40, Case::Either},  {-50, 3000, Case::Either},
    };
    for (const char* cursor :
         {"Canvas/Game/PlayerCtrl/PlayerTankAim", "Canvas/Game/PlayerCtrl/PlayerMGAim"}) {
        auto* c = dynamic_cast<engine::RectTransform*>(game.Find(cursor)->transform());
        auto* list = game.Find(std::string(cursor) + "/KillsHolder")->GetComponent<PlayerKillHint>();
        auto* box = dynamic_cast<engine::RectTransform*>(list->transform());
        ASSERT_TRUE(c && list && box);
        for (const Case& k : cases) {
            c->SetAnchoredPosition({k.x, k.y});
            // Called directly after the move, so the placement is checked without stepping a
            // frame. The rectangles are read only afterwards, because this call may move the list.
            list->KeepOnScreen();
            const engine::Rect r = box->worldRect(), at = c->worldRect();
            SCOPED_TRACE(std::string(cursor) + " at " + std::to_string(k.x) + ", " + std::to_string(k.y));
            EXPECT_GE(r.xMin(), -0.01f);
            EXPECT_LE(r.xMax(), w + 0.01f);
            EXPECT_GE(r.yMin(), -0.01f);
            EXPECT_LE(r.yMax(), h + 0.01f);
            // The list must clear the cursor's whole rectangle, not just its centre, so facing
            // edges are compared.
            if (k.side == Case::Right) {
                EXPECT_GE(r.xMin(), at.xMax());
            }
            if (k.side == Case::Left) {
                EXPECT_LE(r.xMax(), at.xMin());
            }
        }
    }
}

}  // namespace
}  // namespace ironlane
