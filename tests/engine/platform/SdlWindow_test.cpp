/*
 * Opens a real window and checks its size, its GL context and how PollEvents turns SDL events into
 * PlatformEvents. The event tests push hand-made events into SDL's queue and then poll once, so
 * the order pushed is the order expected back. The last test opens its own window with a driver
 * name that does not exist.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderTestWindow.h"

namespace engine {
namespace {

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        window_ = test::OpenTestWindow(300, 600, why);
        // Skipping in SetUp keeps the test body from running, so the tests may use window_ without
        // a null check.
        if (!window_) GTEST_SKIP() << "no video driver: " << why;
        window_->PollEvents();  // drop whatever the window's creation queued
    }
    std::unique_ptr<SdlWindow> window_;
};

TEST_F(SdlWindowTest, OpensAGles3ContextAtTheAskedSize) {
    // On a high-density display the drawable can have more pixels than the window size asked for,
    // hence at least and not equal.
    EXPECT_GE(window_->drawableWidth(), 300);
    EXPECT_GE(window_->drawableHeight(), 600);
    EXPECT_FALSE(window_->driver().empty());
    EXPECT_FALSE(window_->glRenderer().empty());
}

TEST_F(SdlWindowTest, MouseAndTouchDriveOnePointerWithYUp) {
    float w = float(window_->drawableWidth()), h = float(window_->drawableHeight());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = 30;
    e.button.y = 0;
    SDL_PushEvent(&e);
    // A touch, and the mouse copy SDL makes of it, which must not arrive twice.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    SDL_PushEvent(&f);
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    copy.button.button = SDL_BUTTON_LEFT;
    copy.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&copy);
    SDL_Event second = f;  // a second finger while the first is down is not the pointer
    second.tfinger.fingerId = 8;
    SDL_PushEvent(&second);
    // Reusing f keeps finger 7, the one that is down, so this release ends the touch.
    f.type = SDL_FINGERUP;
    SDL_PushEvent(&f);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);

    std::vector<PlatformEvent> events = window_->PollEvents();
    using T = PlatformEvent::Type;
    std::vector<PlatformEvent> got;
    for (const PlatformEvent& p : events)
        if (p.type != T::PointerMove && p.type != T::Resized) got.push_back(p);
    // Six events went in. The touch's mouse copy and the second finger are dropped, leaving two
    // presses, one release and the key.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].type, T::PointerDown);
    EXPECT_NEAR(got[0].position.y, h, 1.0f) << "the window's top row is the highest pixel row";
    EXPECT_EQ(got[1].type, T::PointerDown);
    EXPECT_NEAR(got[1].position.x, w * 0.5f, 1e-3f);
    // SDL gives touch positions as fractions measured from the top, so 0.25 down becomes 0.75 of
    // the height with y up.
    EXPECT_NEAR(got[1].position.y, h * 0.75f, 1e-3f);
    EXPECT_EQ(got[2].type, T::PointerUp);
    EXPECT_EQ(got[3].type, T::KeyDown);
    EXPECT_EQ(got[3].key, PlatformKey::Escape);
}

TEST_F(SdlWindowTest, TheMouseMovesThePointerOnlyWhileItsLeftButtonIsHeld) {
    // X reports the pointer entering the window as motion with no button: a touch game has no hover.
    auto motion = [](int x, uint32_t buttons) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = buttons;
        e.motion.x = x;
        e.motion.y = 10;
        SDL_PushEvent(&e);
    };
    motion(20, 0);
    motion(40, SDL_BUTTON_LMASK);
    motion(60, SDL_BUTTON_RMASK);
    std::vector<PlatformEvent> moves;
    for (const PlatformEvent& p : window_->PollEvents())
        if (p.type == PlatformEvent::Type::PointerMove) moves.push_back(p);
    // Of the motions with no button, the left and the right, just the one at x 40 gets through.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(moves[0].position.x, window_->WindowToPixels(40, 10).x, 1e-3f);
}

TEST(SdlWindowOffscreenTest, ReportsAnErrorInsteadOfCrashingWithoutAVideoDriver) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    SdlWindow w;
    std::string err = w.Open({});
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(w.isOpen());
}

}  // namespace
}  // namespace engine
