#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/gles/GlesRenderer.h"
#include "engine/platform/FrameTimeOverlay.h"
#include "engine/platform/GameViewport.h"
#include "engine/platform/HostSettings.h"
#include "engine/platform/HostedGame.h"
#include "engine/platform/web/WebCanvas.h"

namespace engine {

class WebAudioDevice;
class WebSettingsStorage;

// The game in a browser page: the canvas's WebGL 2 context drawn by the same GLES renderer as
// the desktop, one game frame per animation frame of the page (emscripten_set_main_loop), the
// page's touch, mouse and keys handed to the game as the desktop window hands them, sound through
// Web Audio. A replay steps by the game's fixed frame time on the script's screen; otherwise
// frames run on real time.
//
// While the page is hidden the game does not step and the sound stops; when it is back, the
// return action runs first (the game's pause, say).
//
// The page hears of the run through Module.onIronlane: "first-frame", "screenshot" (the PNG's path
// in the memory file system), "finished" (what the finish action returned: the dump's path) and
// "error" (the message).
class WebHost {
public:
    WebHost();
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Opens the canvas before the game loads, so the scene starts at the picture's size. A width
    // and height in the settings, or else the script's screen, fix the drawing buffer's size (the
    // page scales it to fit); otherwise it is the canvas's size on the page times the pixel ratio.
    // 0 to go on; otherwise the exit code, after one line on stderr and an "error" for the page.
    int Open(const HostSettings& settings);
    const GameViewport& viewport() const { return viewport_; }

    struct Actions {
        // Runs once the game has finished; returns what the page is told ("finished").
        std::function<std::string()> finish;
        // Runs on the first frame after the page was hidden (not while a script plays).
        std::function<void()> onReturn;
        // Steps the game in place of its own Step (a benchmark's scene steps it itself).
        std::function<void(double dt)> step;
    };
    // Starts the page's frame loop on the game (which must outlive the host's loop). `replay`: the
    // game's fixed frame time, no sound.
    void Start(HostedGame& game, bool replay, Actions actions);

    // Keeps the settings file in the page's storage after every frame.
    void SetSettingsStorage(WebSettingsStorage* storage) { settings_ = storage; }
    // A replay steps as many frames as fit in kFastReplayBudgetMs of each animation frame and
    // draws the last one, rather than one frame each: for tests that want a script's end quickly.
    void SetFastReplay(bool fast) { fastReplay_ = fast; }
    static constexpr double kFastReplayBudgetMs = 25.0;
    // Saves a PNG of the next frame drawn into the memory file system (then "screenshot").
    void RequestScreenshot(const std::string& path) { screenshotPath_ = path; }

    // Tells the page something went wrong, with one line on stderr; returns `code`.
    static int Fail(int code, const std::string& message);

private:
    static void FrameThunk(void* self);
    void Frame();
    void HandleEvents();
    void FitViewport();
    void Draw();
    void OnVisibility(bool hidden);
    void End(const std::string& event, const std::string& detail);

    WebCanvas canvas_;
    GameViewport viewport_;
    FrameTimeOverlay overlay_;  // F3, as in the desktop window
    std::unique_ptr<GlesRenderer> renderer_;
    HostedGame* game_ = nullptr;
    Actions actions_;
    WebSettingsStorage* settings_ = nullptr;
    WebAudioDevice* audio_ = nullptr;  // owned by the audio system while installed
    bool fixedStep_ = false;
    bool fastReplay_ = false;
    bool hidden_ = false;
    bool returning_ = false;  // hidden since the last frame
    bool drawn_ = false;
    bool ended_ = false;
    double lastMs_ = 0;
    double frameStartMs_ = 0;  // when the last animation frame began
    std::string screenshotPath_;
};

}  // namespace engine
