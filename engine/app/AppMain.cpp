/*
 * Runs the program from command line to exit code. Options are parsed and checked first, then the
 * window is opened, and then a loop builds one GameRun per launch, loads its scene, plays it to
 * the end and finishes it. Most runs pass through the loop once; a monkey run goes round again
 * when the game quits while the monkey still has work and the limits allow it. The monkey and the
 * statistics live outside the loop and so span the launches, while failures turn into one line on
 * stderr and a code.
 */
#include "engine/app/AppMain.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "engine/app/AppError.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/MonkeyPlayer.h"
#include "engine/app/RunStats.h"
#include "engine/assets/AssetError.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/platform/StartupTimes.h"
#include "engine/settings/SettingsStore.h"

namespace engine {
namespace {

// Returns the code it was given, so callers can report and return in one statement. Line breaks
// become spaces to keep the message on one line.
int Fail(int code, const std::string& message) {
    std::string line = message;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "%s: %s\n", AppIdentity::name().c_str(), line.c_str());
    return code;
}

}  // namespace

int RunApp(int argc, char** argv, const AppSetup& setup) {
    StartupTimes::Note("main", StartupTimes::SinceStart());
    AppIdentity::SetName(setup.info.name);
    try {
        // Skips the program name, and copes with an argc of 0, where there is no name to skip.
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        GameOptions defaults;
        defaults.lang = setup.defaultLang;
        GameOptions options = CommandLine::Parse(args, defaults);
        if (options.help) {
            std::fputs(CommandLine::HelpText(setup.info).c_str(), stdout);
            return 0;
        }
        // Both checks come before a window is opened or a game is built, so a refused option has
        // no side effects of that kind.
        if (!options.headless && !setup.runWindow)
            return Fail(2, "window mode not built yet (run with --headless)");
        if (!options.screenshotFile.empty() && !setup.screenshot)
            return Fail(2, "--screenshot: this build has no renderer to take one");

        // Must precede the GameRun below, which is built from the options this call may change.
        if (!options.headless && setup.openWindow)
            if (int code = setup.openWindow(options); code != 0) return code;

        std::unique_ptr<RunStats> stats;
        if (!options.statsFile.empty())
            stats = std::make_unique<RunStats>(options.statsFile, options.statsEvery);
        std::unique_ptr<MonkeyPlayer> monkey;
        int code = 0;
        uint64_t sessionSeed = 0;
        for (bool relaunch = false;; relaunch = true) {
            if (relaunch) {
                // As a player starts the game again after it closed: a fresh scene (the game's
                // class-wide state is reset as it registers itself again).
                Log::Clear();
                if (monkey) monkey->Relaunched();
                if (stats) stats->Relaunched();
                // Each launch draws its own game, the same ones on every run of this seed.
                options.seed = sessionSeed + static_cast<uint64_t>(monkey ? monkey->launches() - 1 : 0);
            }
            auto mark = StartupTimes::Clock::now();
            GameRun run(options, setup.game, relaunch);
            // Taken from the first launch only, as later seeds are counted from it: with a session
            // seed of 100 and launches() at 3, the next run gets 102.
            if (!relaunch) sessionSeed = run.seed();
            // Made after the first run because it needs that run's seed, then kept so its counts
            // cover the whole session.
            if (options.monkeyEvents > 0 && !monkey)
                monkey =
                    std::make_unique<MonkeyPlayer>(run.seed(), options.monkeyEvents, setup.game.gameRunning);
            // The handler refers to this pass's run, so every pass sets its own.
            if (monkey) monkey->SetBackKey([&run] { run.BackKey(); });
            run.SetDriver(monkey.get());
            run.SetStats(stats.get());
            // The returned mark starts the next span, so "scene" does not include the setup time.
            mark = StartupTimes::NoteSince("setup", mark);
            run.LoadScene();
            StartupTimes::NoteSince("scene", mark);
            if (options.headless)
                run.RunToEnd();
            else
                code = setup.runWindow(run);
            run.Finish();
            if (!options.screenshotFile.empty()) {
                std::string error;
                if (!setup.screenshot(run, options.screenshotFile, error))
                    code = Fail(
                        2, options.screenshotFile + ": " + (error.empty() ? "cannot be written" : error));
            }
            // The monkey tapped the end button: it has more to play, within what is left of the
            // run's limits.
            if (options.frames) *options.frames -= run.frame();
            if (options.seconds) *options.seconds -= run.scene().time().time();
            // What this launch used has been taken off the options, so a limit of 1000 frames with
            // 400 played leaves 600 for the next. The small margin keeps a rounding remainder of
            // seconds from starting another launch.
            const bool limitLeft =
                (!options.frames || *options.frames > 0) && (!options.seconds || *options.seconds > 1e-6);
            // A failed window run or screenshot leaves a non-zero code and so ends the loop as
            // well.
            const bool again = monkey && code == 0 && Application::quitRequested() && !monkey->finished() &&
                               !monkey->failed() && limitLeft;
            // Cleared before `run` goes out of scope, or the monkey would keep a reference to a
            // destroyed object.
            if (monkey) monkey->SetBackKey({});
            if (!again) break;
        }
        if (monkey) {
            std::printf(
                "monkey: %lld events, %lld games, %lld launches, seed %llu\n",
                static_cast<long long>(monkey->eventsSent()), static_cast<long long>(monkey->gamesStarted()),
                static_cast<long long>(monkey->launches()), static_cast<unsigned long long>(sessionSeed));
            // A monkey failure replaces any earlier code with 1.
            if (monkey->failed()) code = Fail(1, "monkey: " + monkey->fault());
        }
        SettingsStore::ShutdownGlobal();
        return code;
    } catch (const AppError& e) {
        return Fail(2, e.what());
    } catch (const AssetError& e) {
        return Fail(2, e.what());
    } catch (const std::exception& e) {
        // AppError is a std::exception too, so this handler has to stay last or its code 2 would
        // become 1.
        return Fail(1, e.what());
    }
}

}  // namespace engine
