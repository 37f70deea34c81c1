// A window wider than the game's portrait picture: the picture stands in its middle between black
// bars, at the phone's aspect (or the replayed script's), and the game's screen is the picture.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "ScratchDir.h"
#include "engine/app/GameOptions.h"
#include "engine/input/Screen.h"
#include "engine/platform/WindowHost.h"
#include "support/GameHarness.h"
#include "tests/engine/platform/RenderTestWindow.h"

namespace {

using engine::PixelImage;

// Pixels of a column (counted from the left) that are not black, over the whole height.
int LitPixels(const PixelImage& img, int x) {
    int n = 0;
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
        if (p[0] + p[1] + p[2] > 30) ++n;
    }
    return n;
}

TEST(LetterboxWindowTest, ALandscapeWindowShowsThePortraitPictureInItsMiddle) {
    engine::WindowHost host;
    engine::GameOptions options;
    options.screenWidth = 1280;
    options.screenHeight = 720;
    if (host.Open(options.hostSettings(), engine::WindowHost::Mode::Capture) != 0)
        GTEST_SKIP() << "no video driver";
    engine::test::KeepGlDriverLoaded();
    ASSERT_EQ(host.window().drawableWidth(), 1280);
    // The game's screen: the phone's 1080 x 2340 shape, as tall as the window.
    EXPECT_EQ(host.viewport().rect().width, 332);
    EXPECT_EQ(host.viewport().rect().height, 720);
    const engine::PixelRect r = host.viewport().rect();
    EXPECT_EQ(r.x, (1280 - 332) / 2);
    EXPECT_EQ(r.width, 332);

    ironlane::GameHarness::Config config;
    config.screenWidth = host.viewport().rect().width;
    config.screenHeight = host.viewport().rect().height;
    ironlane::GameHarness game(config);
    game.Step(30);
    const PixelImage img = host.Capture(game.run());
    ASSERT_EQ(img.width, 1280);
    EXPECT_EQ(engine::Screen::width(), 332);
    // Bars are black from top to bottom; the picture is drawn across its whole width.
    for (int x : {0, 200, r.x - 2, r.x + r.width + 1, 1279})
        EXPECT_EQ(LitPixels(img, x), 0) << "bar at x " << x;
    for (int x : {r.x + 1, r.x + r.width / 2, r.x + r.width - 2})
        EXPECT_EQ(LitPixels(img, x), img.height) << "picture at x " << x;
    host.Close();
}

TEST(LetterboxWindowTest, AReplayKeepsItsScriptsScreenShape) {
    testsupport::ScratchDir dir;
    const std::string script = (dir / "s.jsonl").string();
    std::ofstream(script) << "{\"screen\": [1080, 1920]}\n{\"frame\": 1, \"key\": \"escape\"}\n";
    engine::WindowHost host;
    engine::GameOptions options;
    options.inputFile = script;
    options.screenWidth = 540;
    options.screenHeight = 1170;
    if (host.Open(options.hostSettings(), engine::WindowHost::Mode::Capture) != 0)
        GTEST_SKIP() << "no video driver";
    engine::test::KeepGlDriverLoaded();
    // 1080 x 1920 scaled into the 540-wide window: bars above and below.
    EXPECT_EQ(host.viewport().rect().width, 540);
    EXPECT_EQ(host.viewport().rect().height, 960);
    EXPECT_EQ(host.viewport().rect().y, 105);
    host.Close();
}

}  // namespace
