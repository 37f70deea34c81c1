// The HUD's pieces fit their boxes and the screen at the phone's size and at the window's half
// size: a five-digit score at the height of its pop, all eight life icons beside the score panel,
// and the ads pop-up's message inside its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextMeasurer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "support/GameHarness.h"
#include "ui/MsgPop.h"

namespace ironlane {
namespace {

engine::Rect RectOf(engine::GameObject* go) {
    auto* r = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
    return r ? r->worldRect() : engine::Rect{};
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float e = 0.01f;
    return inner.xMin() >= outer.xMin() - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMin() >= outer.yMin() - e && inner.yMax() <= outer.yMax() + e;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Screen pixels per unit of the text's own rectangle (the canvas's scale and its own).
float ScaleOf(engine::Text* t) {
    auto* r = dynamic_cast<engine::RectTransform*>(t->transform());
    return r->worldRect().width / r->rect().width;
}

// The text broken at spaces into lines no wider than `width` (text units), as the renderer wraps.
std::vector<std::string> Wrap(const std::string& text, float size, float width) {
    std::vector<std::string> lines;
    std::string line, word;
    auto flush = [&] {
        if (word.empty()) return;
        std::string joined = line.empty() ? word : line + " " + word;
        if (!line.empty() && engine::TextMeasurer::LineWidth(joined, size) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ')
            flush();
        else
            word += c;
    }
    flush();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

class HudLayoutTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        GameHarness::Config config;
        config.screenWidth = GetParam().first;
        config.screenHeight = GetParam().second;
        config.lang = "en";
        game_ = std::make_unique<GameHarness>(config);
        game_->Step(2);
        ASSERT_TRUE(game_->ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
        ASSERT_TRUE(game_->ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
        game_->StepSeconds(1.0);
        screen_ = engine::Rect(0, 0, float(engine::Screen::width()), float(engine::Screen::height()));
    }
    std::unique_ptr<GameHarness> game_;
    engine::Rect screen_;
};

TEST_P(HudLayoutTest, AFiveDigitScoreStaysInsideItsPanelAtThePopsFullSize) {
    const engine::Rect panel = RectOf(game_->Find("Canvas/Game/PlayerHUD/img_score"));
    ASSERT_TRUE(Inside(panel, screen_));
    auto* label =
        game_->Find("Canvas/Game/PlayerHUD/img_score/Score/txt_score")->GetComponent<engine::Text>();
    for (int score : {9999, 88888}) {
        GameController::AddScroe(score - GameController::score);  // the pop starts at twice the size
        const float width =
            engine::TextMeasurer::LineWidth(label->text(), label->fontSize()) * ScaleOf(label);
        const engine::Rect box = RectOf(label->gameObject());
        SCOPED_TRACE(label->text());
        EXPECT_LE(width, panel.width);
        EXPECT_GE(box.center().x - width / 2, panel.xMin());
        EXPECT_LE(box.center().x + width / 2, panel.xMax());
        EXPECT_TRUE(panel.Contains(box.center()));
    }
}

TEST_P(HudLayoutTest, EveryLifeIconStandsClearOfTheScorePanelAndThePauseButton) {
    const engine::Rect panel = RectOf(game_->Find("Canvas/Game/PlayerHUD/img_score"));
    const engine::Rect pause = RectOf(game_->Find("Canvas/Game/PlayerCtrl/btn_pause"));
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* icon = game_->Find("Canvas/Game/PlayerHUD/img_life/life_" + std::to_string(i));
        ASSERT_TRUE(icon);
        icon->SetActive(true);
        const engine::Rect r = RectOf(icon);
        SCOPED_TRACE(icon->name());
        EXPECT_TRUE(Inside(r, screen_));
        EXPECT_FALSE(Overlap(r, panel));
        EXPECT_FALSE(Overlap(r, pause));
    }
}

TEST_P(HudLayoutTest, TheAdsMessageFitsItsPopUp) {
    MsgPop* pop = MsgPop::Show("Oops! seems the Ads are still loading", 2.0f);
    ASSERT_TRUE(pop && pop->popText);
    game_->Step();
    engine::Text* text = pop->popText;
    auto* rect = dynamic_cast<engine::RectTransform*>(text->transform());
    const engine::Rect box = RectOf(pop->gameObject());
    EXPECT_TRUE(Inside(box, screen_));
    // The text keeps clear of the panel's rim.
    const float rim = 0.08f * box.height;
    EXPECT_TRUE(Inside(rect->worldRect(),
                       engine::Rect(box.x + rim, box.y + rim, box.width - 2 * rim, box.height - 2 * rim)));
    // Every line of the wrapped message within the text's rectangle, and all lines within its height.
    const std::vector<std::string> lines = Wrap(text->text(), text->fontSize(), rect->rect().width);
    for (const std::string& line : lines)
        EXPECT_LE(engine::TextMeasurer::LineWidth(line, text->fontSize()), rect->rect().width) << line;
    EXPECT_LE(float(lines.size()) * text->fontSize() * 1.2f * text->lineSpacing(), rect->rect().height);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(std::pair{1080, 2340}, std::pair{540, 1170}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace ironlane
