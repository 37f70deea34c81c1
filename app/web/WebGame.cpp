#include "WebGame.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/app/AppError.h"
#include "engine/app/CommandLine.h"
#include "engine/app/GameRun.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/JsonFormat.h"
#include "engine/core/AppIdentity.h"
#include "engine/platform/web/WebHost.h"
#include "engine/platform/web/WebSettingsStorage.h"
#include "engine/scene/GameObject.h"
#include "game/BackKey.h"
#include "game/GameRegistration.h"

namespace {

// Where the settings file lives in the page's memory file system.
constexpr const char* kSettingsFile = "/settings/settings.json";

// What the page keeps while it is open.
struct Page {
    engine::WebHost host;
    engine::WebSettingsStorage settings{kSettingsFile, engine::WebSettingsStorage::kDefaultKey};
    std::unique_ptr<engine::GameRun> run;
};
Page* g_page = nullptr;
bool g_fastReplay = false;

}  // namespace

extern "C" {
// The page asks, before main, for a replay stepped as fast as it goes (see WebHost).
EMSCRIPTEN_KEEPALIVE void ironlane_fast_replay() {
    g_fastReplay = true;
}

// The page asks for a PNG of the next frame (then "screenshot" tells it the frame is saved).
EMSCRIPTEN_KEEPALIVE void ironlane_request_screenshot(const char* path) {
    if (g_page) g_page->host.RequestScreenshot(path);
}

// The run's snapshot now, in the --dump format (valid until the next call); empty before the game
// has loaded.
EMSCRIPTEN_KEEPALIVE const char* ironlane_snapshot() {
    static std::string text;
    text = g_page && g_page->run
               ? g_page->run->Dump().dump(-1, ' ', false, engine::Json::error_handler_t::replace)
               : std::string();
    return text.c_str();
}
}

int WebGame::Start(const std::vector<std::string>& args, Step step) {
    engine::AppIdentity::SetName("ironlane");
    engine::GameOptions defaults;
#if defined(IRONLANE_DEFAULT_LANG_EN)
    defaults.lang = "en";
#else
    defaults.lang = "cn";
#endif
    g_page = new Page();
    engine::WebHost& host = g_page->host;
    try {
        engine::GameOptions options = engine::CommandLine::Parse(args, defaults);
        if (options.headless || !options.screenshotFile.empty())
            std::fprintf(stderr,
                         "ironlane: the page always draws; --headless and --screenshot are the desktop's\n");
        options.headless = false;
        options.screenshotFile.clear();
        if (int code = host.Open(options.hostSettings()); code != 0) return code;
        options.SetScreen(host.viewport().rect().width, host.viewport().rect().height);
        if (options.settingsFile.empty()) {
            g_page->settings.Restore();
            options.settingsFile = kSettingsFile;
            host.SetSettingsStorage(&g_page->settings);
        }
        g_page->run = std::make_unique<engine::GameRun>(options, ironlane::GameSetup());
        g_page->run->LoadScene();
    } catch (const engine::AppError& e) {
        return engine::WebHost::Fail(2, e.what());
    } catch (const engine::AssetError& e) {
        return engine::WebHost::Fail(2, e.what());
    } catch (const std::exception& e) {
        return engine::WebHost::Fail(1, e.what());
    }
    engine::GameRun& run = *g_page->run;
    host.SetFastReplay(g_fastReplay);
    engine::WebHost::Actions actions;
    actions.finish = [&run] {
        run.Finish();
        return run.options().dumpFile;
    };
    // Back on a page that was hidden in play: the game waits on its pause screen.
    actions.onReturn = [&run] {
        engine::GameObject* pause = run.scene().FindPath(ironlane::BackKey::kPauseButtonPath);
        if (pause && pause->activeInHierarchy()) run.input().Click(ironlane::BackKey::kPauseButtonPath);
    };
    if (step) actions.step = [&run, step](double dt) { step(run, dt); };
    host.Start(run, !run.options().inputFile.empty(), std::move(actions));
    return 0;
}
