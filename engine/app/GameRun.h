#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/GameOptions.h"
#include "engine/app/InputSink.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/assets/JsonFormat.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/HostedGame.h"
#include "engine/scene/Scene.h"

namespace engine {

class LocalAdProvider;
class AutoPlayer;
class PlayLog;

class ComponentRegistry;
class InputDriver;
class InputRecorder;
class RunStats;
class SceneInputSink;

// One run of the game, shared by the executable and the test harness: the options applied (seed,
// screen, assets, settings), the component registry filled, the scene loaded, then frames stepped
// with the input script replayed, the input recorded and snapshots dumped as the options say.
// A window host runs it as its HostedGame.
class GameRun : public HostedGame {
public:
    using RegisterComponents = std::function<void(ComponentRegistry&)>;
    // What Escape or the phone's back key does in a window (clicks through input(), say).
    using BackKeyAction = std::function<void(GameRun&)>;
    // What the game brings to the run.
    struct Setup {
        // Registers the game's component kinds, its physics layers and anything else it names,
        // before the scene loads.
        RegisterComponents registerComponents;
        BackKeyAction backKey;  // unset: the key does nothing
        // Whether a game is being played now (not a title or game-over screen): what a monkey
        // run's watchdog counts as a way out besides a button. Unset: never.
        std::function<bool()> gameRunning;
    };
    // A headless run with no frame cap whose script is used up and whose game time has stood
    // still this many frames waits for input that cannot come (a pause screen, say): it ends.
    static constexpr int64_t kPausedFramesToStop = 600;

    // Applies the options and opens the files they name. Throws AppError (an unreadable or
    // malformed script, a file that cannot be written). A relaunch (the game started again in the
    // same process after it quit) adds to the dump instead of starting it afresh.
    GameRun(GameOptions options, Setup setup, bool relaunch = false);
    GameRun(GameOptions options, RegisterComponents registerGame);
    ~GameRun() override;
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Loads the scene file of the assets folder (throws AssetError).
    void LoadScene();
    // Runs one frame of `frameTime` real seconds: script events due, then the frame loop, then a
    // snapshot line if one is due (AppError if it cannot be written).
    void Step();
    void Step(double realDeltaSeconds) override;
    // Something that plays along through the input each frame (not owned; may be null). The run
    // ends when it has finished or failed.
    void SetDriver(InputDriver* driver) { driver_ = driver; }
    // Where each frame's wall-clock time and the run's memory are reported (not owned; may be null).
    void SetStats(RunStats* stats) { stats_ = stats; }

    // Steps until the options' frame or game-time limit, until the game asks to quit, until the
    // driver is done, or until a headless game stands paused with no input left to come
    // (kPausedFramesToStop).
    void RunToEnd();
    bool finished() const override;
    // True while the input script still has events to deliver.
    bool scriptPlaying() const override { return !player_.finished(); }
    // True when the autoplay bot has the pointer (--autoplay): live pointer input is not taken.
    bool autoplaying() const override { return bot_ != nullptr; }
    // Flushes the settings and writes the final snapshot (if --dump; AppError if it cannot be
    // written).
    void Finish();

    // Where input goes (through the recorder when recording).
    InputSink& input();
    Scene& scene() override { return scene_; }
    FrameLoop& loop() { return loop_; }
    const GameOptions& options() const { return options_; }
    uint64_t seed() const { return seed_; }
    int64_t frame() const { return scene_.time().frameCount(); }
    Json Dump() const;

    // The scene file and resource roots the options point at.
    std::string scenePath() const;

    // The window host's view of the run: its frame time, pointer events into input(), the
    // game's back-key action.
    double fixedFrameTime() const override { return options_.frameTime; }
    void PointerDown(Vector2 position) override;
    void PointerMove(Vector2 position) override;
    void PointerUp(Vector2 position) override;
    void BackKey() override;

private:
    void WriteDumpLine();

    GameOptions options_;
    BackKeyAction backKey_;
    uint64_t seed_ = 0;
    // The rewarded-video provider of this run, fresh for every run.
    std::unique_ptr<LocalAdProvider> ads_;
    Scene scene_;
    FrameLoop loop_{scene_};
    std::unique_ptr<SceneInputSink> sceneInput_;
    std::unique_ptr<InputRecorder> recorder_;
    ScriptPlayer player_;
    std::unique_ptr<PlayLog> playLog_;
    std::unique_ptr<AutoPlayer> bot_;
    InputDriver* driver_ = nullptr;
    RunStats* stats_ = nullptr;
    std::ofstream dump_;
    int64_t lastDumpFrame_ = -1;
    int64_t pausedFrames_ = 0;  // frames in a row in which game time did not move
    bool stalled_ = false;
    bool finished_ = false;
};

}  // namespace engine
