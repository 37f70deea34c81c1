/*
 * Owns an SDL window with its GLES context and translates SDL's event queue into the game's own
 * events. Open builds in a fixed order (hints, video subsystem, GL attributes, window, context)
 * and Close takes down what exists in reverse. UpdateDrawableSize caches the window and drawable
 * sizes, which the pointer mapping in PollEvents relies on, so it runs at opening and again on
 * each size event.
 */
#include "engine/platform/SdlWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/StartupTimes.h"

namespace engine {
namespace {

// Keys outside this list still produce events, marked Unknown.
PlatformKey KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
            return PlatformKey::Escape;
        case SDLK_F12:
            return PlatformKey::F12;
        case SDLK_F3:
            return PlatformKey::F3;
        case SDLK_AC_BACK:
            return PlatformKey::Back;
        case SDLK_SPACE:
            return PlatformKey::Space;
        case SDLK_RETURN:
            return PlatformKey::Return;
        default:
            return PlatformKey::Unknown;
    }
}

}  // namespace

SdlWindow::~SdlWindow() {
    Close();
}

std::string SdlWindow::Open(const WindowOptions& o) {
    Close();
    auto mark = StartupTimes::Clock::now();
    // The hint outlives the window, so an earlier offscreen window must not choose this one's driver.
    if (o.offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Use EGL and the GLES library directly, the same API the phones have.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // On X11, SDL by default asks the desktop's compositor to step aside for its windows; "0"
    // turns that request off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("cannot start SDL video") + (o.offscreen ? " (offscreen driver)" : "") + ": " +
               SDL_GetError();
    // The null check matters: building a std::string from a null pointer is undefined.
    driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    mark = StartupTimes::NoteSince("video", mark);

    // These must be set before SDL_CreateWindow, since the window's pixel format is chosen from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
    if (!window_) {
        // The text is saved before the shutdown can change it. The subsystem is quit here because
        // Close does so only when there is a window.
        std::string err = std::string("cannot create the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return err;
    }
    mark = StartupTimes::NoteSince("window", mark);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string err = std::string("cannot create a GLES 3.0 context: ") + SDL_GetError();
        Close();
        return err;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Adaptive vsync first, plain vsync next; drivers without either simply run free.
    if (!o.vsync || (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0))
        SDL_GL_SetSwapInterval(0);
    // Read back rather than assumed, so it is true for both 1 and -1 and false when the driver
    // took neither.
    vsync_ = SDL_GL_GetSwapInterval() != 0;
    const GLubyte* renderer = glGetString(GL_RENDERER);
    glRenderer_ = renderer ? reinterpret_cast<const char*>(renderer) : "";
    UpdateDrawableSize();
    StartupTimes::NoteSince("gl", mark);
    return {};
}

// The context goes before the window it was made for. Quitting the subsystem is tied to window_,
// so a second Close does not quit it twice. Forgetting the finger lets the first touch in a
// reopened window become the pointer, even if the old one never reported its release.
void SdlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    primaryFinger_ = -1;
}

void SdlWindow::UpdateDrawableSize() {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    // Without a usable drawable size, one pixel per window point is assumed.
    if (drawableW_ <= 0 || drawableH_ <= 0) {
        drawableW_ = windowW_;
        drawableH_ = windowH_;
    }
}

// With a 540 x 1170 window and a 1080 x 2340 drawable both scales are 2, so the point (100, 200)
// becomes (200, 2340 - 400) = (200, 1940). A window size of zero falls back to scale 1 instead of
// dividing by it.
Vector2 SdlWindow::WindowToPixels(float x, float y) const {
    float sx = windowW_ > 0 ? float(drawableW_) / float(windowW_) : 1.0f;
    float sy = windowH_ > 0 ? float(drawableH_) / float(windowH_) : 1.0f;
    return {x * sx, float(drawableH_) - y * sy};
}

// A null context detaches whatever is current on the calling thread. A context can be current on
// only one thread at a time, so this has to happen before another thread calls MakeContextCurrent.
bool SdlWindow::ReleaseContext() {
    if (!window_) return false;
    if (SDL_GL_MakeCurrent(window_, nullptr) == 0) return true;
    Log::Error(std::string("window: cannot release the GL context: ") + SDL_GetError());
    return false;
}

bool SdlWindow::MakeContextCurrent() {
    if (!window_ || !context_) return false;
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0) return true;
    Log::Error(std::string("window: cannot make the GL context current: ") + SDL_GetError());
    return false;
}

void SdlWindow::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

std::vector<PlatformEvent> SdlWindow::PollEvents() {
    using T = PlatformEvent::Type;
    std::vector<PlatformEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.push_back({T::Quit, {}, PlatformKey::Unknown});
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    // Updated at once, so that pointer events later in the same poll are scaled by
                    // the new size.
                    UpdateDrawableSize();
                    out.push_back({T::Resized, {float(drawableW_), float(drawableH_)}, PlatformKey::Unknown});
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key gives one KeyDown, not a stream of them.
                if (e.key.repeat) break;
                out.push_back({e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, {}, KeyOf(e.key.keysym.sym)});
                break;
            // Touches arrive twice: as finger events and as synthetic mouse events. Keep the
            // finger events and drop the copies.
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                               WindowToPixels(float(e.button.x), float(e.button.y)), PlatformKey::Unknown});
                break;
            // Only a drag moves the pointer: a touch game has no hover, and X reports the pointer
            // entering the window (as it maps, or as other windows open and close over it) as
            // motion with no button held.
            case SDL_MOUSEMOTION:
                // For motion, state is a mask of the buttons held, unlike the single button number
                // in a click event.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                out.push_back({T::PointerMove, WindowToPixels(float(e.motion.x), float(e.motion.y)),
                               PlatformKey::Unknown});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The first finger down is the pointer until it lifts; other fingers are ignored.
                int64_t id = int64_t(e.tfinger.fingerId);
                // Only a finger going down can take the role, so a second finger still resting
                // when the first lifts stays ignored until it touches anew.
                if (e.type == SDL_FINGERDOWN && primaryFinger_ < 0) primaryFinger_ = id;
                if (id != primaryFinger_) break;
                // Finger positions are fractions of the window from the top left: y = 0.25 on a
                // drawable 2340 high gives 0.75 * 2340 = 1755 from the bottom.
                Vector2 p{e.tfinger.x * float(drawableW_), (1.0f - e.tfinger.y) * float(drawableH_)};
                T type = e.type == SDL_FINGERDOWN ? T::PointerDown
                         : e.type == SDL_FINGERUP ? T::PointerUp
                                                  : T::PointerMove;
                // Cleared after the id check above, so that the release itself still gets through.
                if (e.type == SDL_FINGERUP) primaryFinger_ = -1;
                out.push_back({type, p, PlatformKey::Unknown});
                break;
            }
            default:
                break;
        }
    }
    return out;
}

}  // namespace engine
