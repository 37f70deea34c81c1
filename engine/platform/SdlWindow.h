#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

struct SDL_Window;

namespace engine {

// How the window is opened.
struct WindowOptions {
    int width = 540;  // window size in screen points (portrait phone by default)
    int height = 1170;
    bool offscreen = false;  // SDL's "offscreen" driver: EGL with no display, for screenshots
    bool vsync = true;
    std::string title;  // the app's, given by the host
};

// Keys the game reacts to.
enum class PlatformKey : uint8_t { Unknown, Escape, F12, Back, Space, Return, F3 };

// One thing that happened on the platform since the last poll. Pointer positions are in
// drawable pixels, origin at the bottom left, y up. Touches and the mouse both drive the one
// primary pointer; the mouse moves it only while its left button is held.
struct PlatformEvent {
    enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Resized, Quit };
    Type type = Type::Quit;
    Vector2 position;
    PlatformKey key = PlatformKey::Unknown;
};

// The game's window: an SDL2 window with a GLES 3.0 context (through EGL), high-DPI aware and
// resizable, and the event pump that turns SDL events into PlatformEvents.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window and makes its context current; an error message (and no window) if
    // the video driver or GLES 3 is unavailable. Empty string on success.
    std::string Open(const WindowOptions& options);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Hands the GL context over between threads: the one that has it current releases it, the
    // next makes it current on itself. False (SDL's error in the log) if SDL refuses.
    bool ReleaseContext();
    bool MakeContextCurrent();

    std::vector<PlatformEvent> PollEvents();
    void SwapBuffers();

    // Size of the GL drawable in pixels (may exceed the window size on high-DPI screens).
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // The video driver in use ("x11", "wayland", "offscreen" ...).
    const std::string& driver() const { return driver_; }
    // True when buffer swaps wait for the display's refresh.
    bool vsync() const { return vsync_; }
    // The GL_RENDERER string ("llvmpipe (LLVM 15.0.7, 256 bits)" ...).
    const std::string& glRenderer() const { return glRenderer_; }

    // Turns an SDL window point (origin top left, y down) into drawable pixels, y up.
    Vector2 WindowToPixels(float x, float y) const;

private:
    void UpdateDrawableSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int windowW_ = 0, windowH_ = 0;
    int drawableW_ = 0, drawableH_ = 0;
    int64_t primaryFinger_ = -1;  // the touch that acts as the pointer, -1 when none
    std::string driver_;
    std::string glRenderer_;
    bool vsync_ = false;
};

}  // namespace engine
