/*
 * Sets up one run of the game and drives it frame by frame. The constructor settles the options,
 * installs the process-wide services (random numbers, resources, settings, ads, pools) and wires
 * the input; LoadScene then fills the scene, Step is repeated until finished() holds, and Finish
 * writes what is left. Those services are shared, so a new run replaces the ones of the run
 * before. Pointer events from the bot, the script, the driver and the host all pass through
 * input(), where a recorder can take them down.
 */
#include "engine/app/GameRun.h"

#include <chrono>
#include <filesystem>
#include <random>

#include "engine/ads/AdSettings.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/ads/RewardedVideoService.h"
#include "engine/app/AdOverlay.h"
#include "engine/app/AppError.h"
#include "engine/app/Application.h"
#include "engine/app/AutoPlayer.h"
#include "engine/app/BotProfile.h"
#include "engine/app/InputDriver.h"
#include "engine/app/InputRecorder.h"
#include "engine/app/PlayLog.h"
#include "engine/app/RunStats.h"
#include "engine/app/SceneDump.h"
#include "engine/app/SceneInputSink.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/PoolFactory.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/RenderSync.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// After the input service (order 0), before anything of the game's frame.
constexpr int kAdsTickOrder = 10;

// The random 32 bits are shifted into the upper half, so seeds taken at nearly the same clock
// count still differ widely.
uint64_t ClockSeed() {
    auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return now ^ (static_cast<uint64_t>(std::random_device{}()) << 32);
}

}  // namespace

GameRun::GameRun(GameOptions options, RegisterComponents registerGame)
    : GameRun(std::move(options), Setup{std::move(registerGame), {}, {}}) {}

GameRun::GameRun(GameOptions options, Setup setup, bool relaunch)
    : options_(std::move(options)), backKey_(std::move(setup.backKey)) {
    // The quit request is process-wide and finished() tests it: left over from an earlier run, it
    // would end this one before its first frame.
    Application::ResetQuit();
    InputScript script;
    if (!options_.inputFile.empty()) script = InputScript::Load(options_.inputFile);

    // With --seed 7 and a script seed of 3 the run uses 7. The result goes back into options_, so
    // the options published below hold the seed in use even when the clock chose it.
    seed_ = options_.seed ? *options_.seed : script.seed ? *script.seed : ClockSeed();
    options_.seed = seed_;
    // The width stands for both sizes, which are set in pairs. A size from the command line wins
    // over the script's.
    if (!options_.screenWidth) {
        options_.screenWidth = script.screenWidth.value_or(Screen::kDefaultWidth);
        options_.screenHeight = script.screenHeight.value_or(Screen::kDefaultHeight);
    }
    Screen::SetSize(*options_.screenWidth, *options_.screenHeight);
    // A script recorded on another screen (a window's picture is often half the phone's) replays
    // at the same places on this one.
    script.ScaleTo(*options_.screenWidth, *options_.screenHeight);
    // Seeded before the game registers and the scene loads, so that numbers drawn there repeat
    // with the seed too.
    Random::global().SetSeed(seed_);

    fs::path assets =
        options_.assetsDir.empty() ? Resources::DefaultAssetsDir() : fs::path(options_.assetsDir);
    std::error_code ec;
    // With the error_code a path that cannot be examined counts as no folder, instead of throwing
    // a filesystem_error past the handling of AppError.
    if (!fs::is_directory(assets, ec)) throw AppError(assets.string() + ": not an assets folder");
    Resources::global().SetRoots(Resources::RootsFor(assets));
    Resources::global().SetRegistry(&ComponentRegistry::global());
    std::vector<std::string> soundRoots;
    for (const fs::path& root : Resources::RootsFor(assets)) soundRoots.push_back(root.string());
    AudioSystem::instance().SetResourceRoots(std::move(soundRoots));

    if (!options_.settingsFile.empty() && fs::is_directory(options_.settingsFile, ec))
        throw AppError(options_.settingsFile + ": is a folder, not a settings file");
    // The empty path gives a headless run a store in memory, so test runs neither read nor change
    // the player's settings.
    if (!options_.settingsFile.empty())
        SettingsStore::InstallGlobal(std::make_unique<SettingsStore>(fs::path(options_.settingsFile)));
    else if (options_.headless)
        SettingsStore::InstallGlobal(std::make_unique<SettingsStore>(fs::path()));
    else
        SettingsStore::InstallGlobal(std::make_unique<SettingsStore>());

    // A fresh rewarded-video provider: its fill from the command line, else the stored setting.
    ads_ = std::make_unique<LocalAdProvider>();
    // The fallback reads the settings store, so this has to come after InstallGlobal.
    if (std::optional<AdFill> fill = ParseAdFill(options_.adsFill))
        ads_->SetFill(*fill);
    else
        ads_->SetFill(
            AdSettings::FillFromSetting(SettingsStore::global().GetInt(AdSettings::kFillSettingKey, 0)));
    // The service gets a plain pointer while ads_ keeps the ownership; the destructor takes the
    // pointer back.
    RewardedVideoService::SetGlobal(ads_.get());

    SpawnPool::SetReuseInstances(options_.poolReuse.value_or(SpawnPool::buildReusesInstances()));
    // Pools spawn templates named by their resource paths.
    PoolManager::SetResolver(PoolFactory::ForExistingTemplate);
    // The game reads the options (its language) while it registers itself.
    GameOptions::SetCurrent(options_);
    ComponentRegistry& registry = ComponentRegistry::global();
    RegisterEngineComponents(registry);
    if (setup.registerComponents) setup.registerComponents(registry);

    scene_.MakeCurrent();
    scene_.Service<Input>();
    scene_.Service<EventSystem>();
    // Uses unscaled time, so a video keeps running while the game's own time stands still.
    scene_.AddSystem(FramePhase::FrameStart, kAdsTickOrder,
                     [this] { RewardedVideoService::global().Tick(scene_.time().unscaledDeltaTime()); });

    // The run's own provider, typed: its video card over the picture, its fill set by scripts.
    scene_.Service<RenderSync>().SetOverlay(
        [this](CanvasDrawList& canvas) { AdOverlay::Draw(*ads_, canvas); });
    // A headless run that ends in no screenshot is drawn by nobody: its render world is not kept.
    scene_.Service<RenderSync>().SetMirroring(!options_.headless || !options_.screenshotFile.empty());
    // Must exist before the recorder, which is given a reference to it. Input arrives between
    // frames and belongs to the next one, hence frame() + 1: an event before the first step is
    // recorded for frame 1, the same count Step passes to the script player.
    sceneInput_ = std::make_unique<SceneInputSink>(scene_, SceneInputSink::LocalAdFill(*ads_));
    if (!options_.recordFile.empty())
        recorder_ = std::make_unique<InputRecorder>(
            options_.recordFile, *sceneInput_, [this] { return frame() + 1; }, seed_, *options_.screenWidth,
            *options_.screenHeight);
    // The seed, the screen size and the scaling have been taken from the script by now; it is
    // moved from here.
    player_ = ScriptPlayer(std::move(script));
    if (!options_.autoplay.empty()) {
        if (!options_.autoplayLogFile.empty()) playLog_ = std::make_unique<PlayLog>(options_.autoplayLogFile);
        // Stays empty without a log file, so the bot is handed no callback.
        AutoPlayer::Note note;
        if (playLog_)
            note = [this](Json n) { playLog_->Note(std::move(n), frame() + 1, scene_.time().time()); };
        bot_ = std::make_unique<AutoPlayer>(BotProfile::Load((assets / "autoplay.json").string()),
                                            options_.autoplay, seed_, std::move(note));
    }
    if (!options_.dumpFile.empty()) {
        // A relaunch appends, to keep the lines of the launches before it. Opening the file here
        // makes a bad path fail before any frame has run.
        dump_.open(options_.dumpFile, std::ios::binary | (relaunch ? std::ios::app : std::ios::trunc));
        if (!dump_) throw AppError(options_.dumpFile + ": cannot be written");
    }
    GameOptions::SetCurrent(options_);
}

// The scene is cleared while the provider and the other members still exist, because its systems
// and overlay call back into this object. The global provider is reset only if it is still this
// run's: a newer run may have installed its own.
GameRun::~GameRun() {
    scene_.Clear();
    if (&RewardedVideoService::global() == ads_.get()) RewardedVideoService::SetGlobal(nullptr);
}

// Picks the assets folder by the same rule as the constructor; the two must agree.
std::string GameRun::scenePath() const {
    fs::path assets =
        options_.assetsDir.empty() ? Resources::DefaultAssetsDir() : fs::path(options_.assetsDir);
    return (assets / "scenes" / "main.json").string();
}

void GameRun::LoadScene() {
    SceneLoader loader(ComponentRegistry::global(), Resources::global());
    loader.LoadFile(scene_, scenePath());
}

// With a recorder, events go to it and it is built around the scene's sink. Bot and script input
// is therefore recorded like a person's.
InputSink& GameRun::input() {
    return recorder_ ? static_cast<InputSink&>(*recorder_) : *sceneInput_;
}

void GameRun::PointerDown(Vector2 position) {
    input().PointerDown(position);
}
void GameRun::PointerMove(Vector2 position) {
    input().PointerMove(position);
}
void GameRun::PointerUp(Vector2 position) {
    input().PointerUp(position);
}

void GameRun::BackKey() {
    if (backKey_) backKey_(*this);
}

void GameRun::Step() {
    Step(options_.frameTime);
}

// Input is delivered before the frame runs, so this frame already acts on it; the bot decides from
// the scene as the last frame left it. The wall clock covers RunFrame alone, without the cost of
// the bot or the script.
void GameRun::Step(double realDeltaSeconds) {
    if (bot_) bot_->Tick(scene_, input());
    player_.Deliver(frame() + 1, scene_.time().unscaledTime(), input());
    if (driver_) driver_->BeforeFrame(scene_, input());
    const double gameTimeBefore = scene_.time().time();
    const double realTimeBefore = scene_.time().unscaledTime();
    const auto wallStart = std::chrono::steady_clock::now();
    loop_.RunFrame(realDeltaSeconds);
    if (stats_)
        stats_->FrameDone(scene_,
                          std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(),
                          scene_.time().unscaledTime() - realTimeBefore);
    if (driver_) driver_->AfterFrame(scene_);
    // One frame in which game time moves sets the count back to 0, so only an unbroken pause can
    // end the run.
    pausedFrames_ = scene_.time().time() == gameTimeBefore ? pausedFrames_ + 1 : 0;
    // The bot does not count as input to come: a bot that leaves the game paused does not keep a
    // headless run alive.
    const bool inputLeft = !player_.finished() || (driver_ && !driver_->finished());
    // With --frames the run goes on to its count even when paused. stalled_ is tested so that the
    // warning is logged once.
    if (options_.headless && !options_.frames && !stalled_ && !inputLeft &&
        pausedFrames_ >= kPausedFramesToStop) {
        stalled_ = true;
        Log::Warning("headless: the game has stood paused for " + std::to_string(kPausedFramesToStop) +
                     " frames with no input left to come; the run ends");
    }
    // frame() already includes the frame just run: with a step of 10, lines are written after
    // frames 10, 20, 30.
    if (options_.dumpEvery > 0 && frame() % options_.dumpEvery == 0) WriteDumpLine();
    if (playLog_) playLog_->MaybeSample(scene_);
}

// Only reads state, so it can be asked at any time. The limits use "at least", so a run already
// past its limit still ends.
bool GameRun::finished() const {
    if (Application::quitRequested() || stalled_) return true;
    if (driver_ && (driver_->finished() || driver_->failed())) return true;
    if (options_.frames && frame() >= *options_.frames) return true;
    // Game time adds up in float steps: allow a hair of rounding.
    if (options_.seconds && scene_.time().time() + 1e-6 >= *options_.seconds) return true;
    return false;
}

void GameRun::RunToEnd() {
    while (!finished()) Step();
}

Json GameRun::Dump() const {
    return SceneDump::Write(scene_, seed_);
}

// Does nothing without a dump file. Flushing before the test brings a full disk to light at this
// line, not at the end of the run, and the frame is noted only after the line was written.
void GameRun::WriteDumpLine() {
    if (!dump_.is_open()) return;
    // Texts from outside (settings keys, log lines quoting a bad file) may hold invalid UTF-8:
    // the dump shows them with U+FFFD rather than losing the whole snapshot.
    dump_ << Dump().dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    dump_.flush();
    if (!dump_) throw AppError(options_.dumpFile + ": cannot be written");
    lastDumpFrame_ = frame();
}

// The flag is set first, so a second call does nothing, even after the first one threw.
void GameRun::Finish() {
    if (finished_) return;
    finished_ = true;
    SettingsStore::global().Flush();
    // Avoids a double line: with a step of 10, a run of 30 frames has its last line already, while
    // one of 35 gets another for frame 35.
    if (dump_.is_open() && lastDumpFrame_ != frame()) WriteDumpLine();
    if (dump_.is_open()) {
        // Closing can still write buffered data and fail, so the stream is tested once more.
        dump_.close();
        if (dump_.fail()) throw AppError(options_.dumpFile + ": cannot be written");
    }
}

}  // namespace engine
