#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "engine/gles/GlWarmUp.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/gles/PixelImage.h"
#include "engine/platform/FrameTimeOverlay.h"
#include "engine/platform/GameViewport.h"
#include "engine/platform/HostSettings.h"
#include "engine/platform/HostedGame.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/platform/SdlThread.h"
#include "engine/platform/SdlWindow.h"

namespace engine {

// The game in a window: opens the SDL window (or, for a screenshot with no display, SDL's
// offscreen driver), feeds the platform's pointer and keys to the run's input, steps the game
// on real time at the display's pace (fixed frame time for screenshots, so they repeat), draws
// the scene's render world and plays the sound through the SDL audio device.
//
// Start-up: once the window is open, the renderer's programs are built and warmed (GlWarmUp) on
// a helper thread that holds the GL context meanwhile, and the sound device opens on another,
// while the game loads its scene on this one. Every use of GL here waits for the warm-up and
// takes the context back; the sound joins the game as soon as its device is ready.
class WindowHost {
public:
    WindowHost();
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Play: real time, vsync, sound, a display needed. Capture (for screenshots and tests): the
    // options' fixed frame time as fast as it goes, no sound, SDL's offscreen driver without a display.
    enum class Mode { Play, Capture };

    // Opens the window before the game loads, so the scene can start at the picture's size:
    // viewport().rect() is then the game's portrait picture inside the drawable (the input
    // script's screen aspect for a replay, see GameViewport). 0 to go on; otherwise the exit
    // code, after one line on stderr (no display: the line points at --headless and --screenshot).
    int Open(const HostSettings& settings, Mode mode);
    // Runs the game until it finishes, the game quits or the window is closed. Exit code.
    int Run(HostedGame& game);
    // Draws the game's current frame and writes it as a PNG, opening an offscreen surface
    // when no window is open (a headless run). False with `error` set on failure.
    bool Screenshot(HostedGame& game, const std::string& path, std::string& error);
    // Draws the game's current frame and reads it back (rows from the top); empty without a window.
    PixelImage Capture(HostedGame& game);
    // Frees the renderer while its context is current, then closes the window.
    void Close();

    bool isOpen() const { return window_.isOpen(); }
    SdlWindow& window() { return window_; }
    // Where the game's picture sits in the window.
    const GameViewport& viewport() const { return viewport_; }
    // The renderer, built and warmed (null if it could not be built; glError() says why).
    GlesRenderer* renderer();
    // Why the renderer could not be built; empty when it was (or while it is still being built).
    const std::string& glError() const { return glError_; }
    // The frame-time read-out (F3 toggles it).
    FrameTimeOverlay& overlay() { return overlay_; }
    // Draws the game's render world into the window's back buffer.
    void Draw(HostedGame& game);

    // What the window's events asked of the host, beyond the input they gave the run.
    struct EventRequests {
        bool close = false;       // the window was closed
        bool screenshot = false;  // F12: save a numbered screenshot of this frame
    };
    // (F3 toggles the frame-time overlay here.)
    // Hands the window's pending events to the game: pointer events, mapped into the game's
    // picture, to its input (ignored while an input script plays, so the replay stays the
    // script's), Escape and the back key to its BackKey.
    EventRequests HandleEvents(HostedGame& game);

private:
    // Opens the window; `warmInBackground`: the renderer is built on the helper thread.
    std::string OpenSurface(const WindowOptions& o, bool warmInBackground);
    // Waits for the helper thread's warm-up and makes the context current here again.
    void FinishGl();
    // Starts opening the sound device on a helper thread (play mode); AttachAudio hands it to the
    // game once it is open (without waiting for it), StopAudio closes it or waits and drops it.
    void StartAudio();
    void AttachAudio();
    void StopAudio();
    void SaveNumberedShot();

    void FitViewport();

    SdlWindow window_;
    GameViewport viewport_;
    std::unique_ptr<GlesRenderer> renderer_;
    SdlThread glThread_;
    GlWarmUp::Result warm_;     // written by the helper thread, read after it has been joined
    bool glPending_ = false;    // warm_ is still to be taken (and the thread to be joined)
    bool warmedThere_ = false;  // the helper thread built the renderer (else FinishGl does)
    std::string glError_;
    SdlThread audioThread_;
    std::unique_ptr<SdlAudioDevice> pendingAudio_;
    std::atomic<bool> audioReady_{false};
    FrameTimeOverlay overlay_;
    bool fixedStep_ = false;  // screenshots step by the options' frame time
    bool audio_ = false;
};

}  // namespace engine
