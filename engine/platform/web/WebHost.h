#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/app/GameOptions.h"
#include "engine/app/GameRun.h"
#include "engine/platform/GameViewport.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebSettingsStorage.h"
#include "engine/render/GlesRenderer.h"

namespace engine {

class WebAudioDevice;

// The game in a browser page: the canvas's WebGL 2 context drawn by the same GLES renderer as
// the desktop, one game frame per animation frame of the page (emscripten_set_main_loop), the
// page's touch, mouse and keys fed to the run's input as the desktop window feeds them, sound
// through Web Audio and the settings kept in localStorage. An input script replays with the
// options' fixed frame time and the script's screen; otherwise frames run on real time.
//
// While the page is hidden the game does not step and the sound stops; a game in play is paused
// through its pause button when the page is back, so the player returns to the pause screen.
//
// The page hears of the run through Module.onIronlane: "first-frame", "screenshot" (the PNG's path
// in the memory file system), "finished" (the dump's path, if any) and "error" (the message).
class WebHost {
public:
    WebHost();
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Opens the canvas, loads the scene and starts the page's frame loop. 0 once running; else the
    // exit code, after one line on stderr and an "error" event for the page.
    int Start(GameOptions options, GameRun::RegisterComponents registerGame);

    // A replay steps as many frames as fit in kFastReplayBudgetMs of each animation frame and
    // draws the last one, rather than one frame each: for tests that want a script's end quickly.
    void SetFastReplay(bool fast) { fastReplay_ = fast; }
    static constexpr double kFastReplayBudgetMs = 25.0;

    // Called every frame in place of the run's own step (a benchmark's scene steps the run itself).
    using FrameHook = std::function<void(GameRun& run, double dt)>;
    void SetFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

    // Saves a PNG of the next frame drawn into the memory file system (then "screenshot").
    void RequestScreenshot(const std::string& path) { screenshotPath_ = path; }
    GameRun* run() { return run_.get(); }

    // Where the settings file lives in the page's memory file system.
    static constexpr const char* kSettingsFile = "/settings/settings.json";

private:
    static void FrameThunk(void* self);
    void Frame();
    void HandleEvents();
    void FitViewport();
    void Draw();
    void OnVisibility(bool hidden);
    void End(const std::string& event, const std::string& detail);
    int Fail(int code, const std::string& message);

    WebCanvas canvas_;
    GameViewport viewport_;
    std::unique_ptr<GlesRenderer> renderer_;
    std::unique_ptr<GameRun> run_;
    WebSettingsStorage settings_{kSettingsFile, WebSettingsStorage::kDefaultKey};
    WebAudioDevice* audio_ = nullptr;  // owned by the audio system while installed
    bool fixedStep_ = false;
    bool fastReplay_ = false;
    bool hidden_ = false;
    bool pausePending_ = false;  // hidden during a game: press pause once the page is back
    bool drawn_ = false;
    bool ended_ = false;
    double lastMs_ = 0;
    std::string screenshotPath_;
    FrameHook frameHook_;
};

}  // namespace engine
