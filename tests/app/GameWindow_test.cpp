// The real game drawn through the window host: the title screen and a moment of driving, read
// back as raw pixels. Runs on the display when there is one (xvfb-run), otherwise with SDL's
// offscreen driver; skipped when neither can start.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ScratchDir.h"
#include "engine/app/GameOptions.h"
#include "engine/input/Input.h"
#include "engine/platform/WindowHost.h"
#include "engine/render/RenderSync.h"
#include "engine/ui/RectTransform.h"
#include "game/BackKey.h"
#include "support/GameHarness.h"
#include "tests/engine/platform/RenderTestWindow.h"
#include "ui/Tutorial_state.h"

namespace {

using engine::PixelImage;

constexpr int kWidth = 540;
constexpr int kHeight = 1170;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// The mean colour of a rectangle given in pixels from the top left.
Rgb Mean(const PixelImage& img, int x0, int y0, int x1, int y1) {
    Rgb m;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
            m.r += p[0], m.g += p[1], m.b += p[2];
            ++n;
        }
    m.r /= n, m.g /= n, m.b /= n;
    return m;
}

// How many pixels of a rectangle match a test.
template <class F>
int Count(const PixelImage& img, int x0, int y0, int x1, int y1, F&& match) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
            if (match(int(p[0]), int(p[1]), int(p[2]))) ++n;
        }
    return n;
}

// Puts an event on SDL's queue, as the platform would.
void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    Push(e);
}

// A left-button press at a window point, a drag and the release.
void PushMouseTap(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    Push(e);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.state = SDL_BUTTON_LMASK;
    m.motion.x = x + 5;
    m.motion.y = y;
    Push(m);
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
}

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameOptions options;
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        if (host_.Open(options.hostSettings(), engine::WindowHost::Mode::Capture) != 0)
            GTEST_SKIP() << "no video driver";
        engine::test::KeepGlDriverLoaded();
        StartRun("");
    }
    // A fresh run of the game at the window's size, replaying the script if one is named.
    void StartRun(const std::string& inputFile, const std::string& autoplay = "") {
        game_.reset();
        ironlane::GameHarness::Config config;
        config.screenWidth = host_.window().drawableWidth();
        config.screenHeight = host_.window().drawableHeight();
        config.seed = 5;
        config.lang = "cn";
        config.inputFile = inputFile;
        config.autoplay = autoplay;
        game_ = std::make_unique<ironlane::GameHarness>(config);
        // A player who has finished the tutorial: its dimming overlay would cover the view.
        ironlane::Tutorial_state::tutorLv = 5;
        host_.window().PollEvents();  // what the window's own life queued is not under test
    }
    bool Shown(const std::string& path) {
        engine::GameObject* go = game_->Find(path);
        return go && go->activeInHierarchy();
    }
    float TimeScale() { return game_->scene().time().timeScale(); }
    void TearDown() override {
        game_.reset();
        host_.Close();
    }

    PixelImage Frame() { return host_.Capture(game_->run()); }

    engine::WindowHost host_;
    std::unique_ptr<ironlane::GameHarness> game_;
};

TEST_F(GameWindowTest, TitleScreenShowsTheTitlePictureAndTheTankOnTheLane) {
    game_->Step(30);
    PixelImage img = Frame();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);

    // Not blank: the sky at the top, and a lot going on below it.
    Rgb sky = Mean(img, 0, 120, 40, 160);
    EXPECT_GT(sky.b, sky.r + 30) << "sky";
    // The title picture (the steel plate with orange lettering) sits in the upper third.
    int orange = Count(img, 60, 180, 480, 420,
                       [](int r, int g, int b) { return r > 200 && g > 90 && g < 190 && b < 80; });
    int steel = Count(img, 60, 180, 480, 420, [](int r, int g, int b) {
        return std::abs(r - g) < 14 && std::abs(g - b) < 18 && r > 40 && r < 140;
    });
    EXPECT_GT(orange, 3000) << "the title's orange letters";
    EXPECT_GT(steel, 8000) << "the title's steel plate";
    // The start button's green and its white Chinese label.
    int green = Count(img, 140, 780, 400, 850, [](int r, int g, int b) { return g > r + 50 && g > b + 50; });
    int white =
        Count(img, 220, 795, 320, 845, [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; });
    EXPECT_GT(green, 5000) << "start button";
    EXPECT_GT(white, 150) << "the start button's label";
    // The tank in the middle of the screen: olive green.
    int olive =
        Count(img, 40, 420, 500, 640, [](int r, int g, int b) { return g > r && g > b + 40 && r > 50; });
    EXPECT_GT(olive, 10000) << "the tank";
}

TEST_F(GameWindowTest, DrivingShowsTheLaneBelowTheTankAndGrassBesideIt) {
    game_->Step(10);
    ASSERT_TRUE(game_->ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    game_->Step(30);
    ASSERT_TRUE(game_->ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
    game_->StepSeconds(5.0);
    PixelImage img = Frame();
    ASSERT_FALSE(img.empty());

    // The lower middle, below the steering pad: the grey road.
    Rgb road = Mean(img, 200, 1090, 340, 1110);
    EXPECT_NEAR(road.r, road.g, 12);
    EXPECT_NEAR(road.g, road.b, 12);
    EXPECT_GT(road.r, 70);
    EXPECT_LT(road.r, 190);
    // Beside the lane at the horizon's height: sunny grass.
    Rgb grass = Mean(img, 0, 330, 40, 360);
    EXPECT_GT(grass.g, grass.r + 30) << "grass";
    EXPECT_GT(grass.g, grass.b + 60) << "grass";
    // The tank drives on the lane in the lower half.
    int olive =
        Count(img, 120, 560, 420, 840, [](int r, int g, int b) { return g > r && g > b + 40 && r > 40; });
    EXPECT_GT(olive, 6000) << "the tank";
    // The world moved on: the render world has the models of the scene.
    EXPECT_GT(game_->scene().Service<engine::RenderSync>().meshRendererCount(), 100u);
}

TEST_F(GameWindowTest, EscapePausesWhileThePauseButtonIsShownAndResumesOnThePauseScreen) {
    const char* kPauseScreen = "Canvas/UI/PauseBtns";
    game_->Step(10);
    // On the title there is no game to pause.
    PushKey(SDLK_ESCAPE);
    EXPECT_FALSE(host_.HandleEvents(game_->run()).close);
    game_->Step(3);
    EXPECT_FALSE(Shown(kPauseScreen));
    EXPECT_EQ(TimeScale(), 1.0f);

    ASSERT_TRUE(game_->ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    game_->Step(30);
    ASSERT_TRUE(game_->ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
    game_->StepSeconds(1.0);
    ASSERT_TRUE(Shown(ironlane::BackKey::kPauseButtonPath));
    PushKey(SDLK_ESCAPE);
    host_.HandleEvents(game_->run());
    game_->Step(3);
    EXPECT_TRUE(Shown(kPauseScreen)) << "Escape paused the game in progress";
    EXPECT_EQ(TimeScale(), 0.0f);

    // On the pause screen the back key resumes, by the resume button.
    PushKey(SDLK_AC_BACK);
    host_.HandleEvents(game_->run());
    game_->Step(3);
    EXPECT_FALSE(Shown(kPauseScreen)) << "the back key resumed the game";
    EXPECT_EQ(TimeScale(), 1.0f);
    // And Escape pauses again.
    PushKey(SDLK_ESCAPE);
    host_.HandleEvents(game_->run());
    game_->Step(3);
    EXPECT_TRUE(Shown(kPauseScreen));
}

TEST_F(GameWindowTest, LivePointerInputIsIgnoredWhileAnInputScriptPlays) {
    testsupport::ScratchDir dir("ironlane-window");
    // A script that is still playing: its only event lies far ahead.
    const std::string script = dir.Write("play.jsonl", "{\"frame\": 100000, \"key\": \"space\"}\n").string();
    for (bool scripted : {false, true}) {
        SCOPED_TRACE(scripted ? "while a script plays" : "with no script");
        StartRun(scripted ? script : "");
        ASSERT_EQ(game_->run().scriptPlaying(), scripted);
        game_->Step(10);
        PushMouseTap(kWidth / 2, kHeight / 2);
        host_.HandleEvents(game_->run());
        game_->Step(1);
        const engine::Input& input = game_->scene().Service<engine::Input>();
        EXPECT_EQ(input.pointerPressedThisFrame(), !scripted);
        EXPECT_EQ(input.frameEvents().empty(), scripted);
        game_->Step(1);
        EXPECT_FALSE(input.pointerHeld());
        EXPECT_FALSE(input.hasPendingEvents());
    }
}

TEST_F(GameWindowTest, AutoplayPlaysInTheWindowAndKeepsTheFingerToItself) {
    StartRun("", "good");
    ASSERT_TRUE(game_->run().autoplaying());
    // Title, skill cards and the drive off take the bot a few seconds of menu delays.
    game_->Step(300);
    ASSERT_TRUE(Shown("Canvas/Game/PlayerCtrl")) << "the bot has started a game";
    const PixelImage driving = Frame();
    // A person's click on the pause button does not join the bot's game.
    const engine::Rect pause =
        static_cast<engine::RectTransform*>(game_->Find("Canvas/Game/PlayerCtrl/btn_pause")->transform())
            ->worldRect();
    PushMouseTap(int(pause.center().x), kHeight - int(pause.center().y));
    host_.HandleEvents(game_->run());
    game_->Step(3);
    EXPECT_FALSE(Shown("Canvas/UI/PauseBtns"));
    EXPECT_GT(TimeScale(), 0.0f);
    // The picture moves on: the bot drives and shoots.
    game_->Step(120);
    const PixelImage later = Frame();
    int changed = 0;
    for (size_t i = 0; i < later.rgba.size(); i += 4)
        if (std::abs(int(later.rgba[i]) - int(driving.rgba[i])) > 40) ++changed;
    EXPECT_GT(changed, kWidth * kHeight / 50);
}

}  // namespace

TEST_F(GameWindowTest, F3TogglesTheFrameTimeOverlayInTheTopLeftCorner) {
    game_->Step(30);
    const PixelImage plain = Frame();
    ASSERT_FALSE(host_.overlay().visible()) << "off unless asked for";
    // The box's corner, in rows from the top; the game's sound button sits further right.
    const int x1 = 120, y1 = 100;
    PushKey(SDLK_F3);
    host_.HandleEvents(game_->run());
    ASSERT_TRUE(host_.overlay().visible());
    const PixelImage shown = Frame();
    int darker = 0, lettering = 0;
    for (int y = 0; y < y1; ++y)
        for (int x = 0; x < x1; ++x) {
            const size_t i = (size_t(y) * size_t(kWidth) + size_t(x)) * 4;
            const uint8_t* a = &plain.rgba[i];
            const uint8_t* b = &shown.rgba[i];
            if (a[0] + a[1] + a[2] - (b[0] + b[1] + b[2]) > 150) ++darker;
            if (b[1] > 180 && b[1] >= b[0] && b[1] >= b[2] && b[1] > a[1] + 20) ++lettering;
        }
    EXPECT_GT(darker, x1 * y1 / 2) << "the dark box";
    EXPECT_GT(lettering, 100) << "its figures";
    // Only its corner: the rest of the picture is the game's, pixel for pixel.
    EXPECT_EQ(std::vector<uint8_t>(shown.rgba.begin() + size_t(300) * kWidth * 4, shown.rgba.end()),
              std::vector<uint8_t>(plain.rgba.begin() + size_t(300) * kWidth * 4, plain.rgba.end()));

    PushKey(SDLK_F3);
    host_.HandleEvents(game_->run());
    EXPECT_FALSE(host_.overlay().visible());
    EXPECT_EQ(Frame().rgba, plain.rgba);
}
