// The ironlane page's program: the page calls main with options in the desktop command line's form
// (from its URL), and the web host runs the game in the page's canvas until the page closes.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/AppError.h"
#include "engine/app/CommandLine.h"
#include "engine/platform/web/WebHost.h"
#include "game/GameRegistration.h"

namespace {

// Lives as long as the page: main returns while the page's frame loop goes on.
engine::WebHost* g_host = nullptr;
bool g_fastReplay = false;

}  // namespace

extern "C" {
// The page asks, before main, for a replay stepped as fast as it goes (see WebHost).
EMSCRIPTEN_KEEPALIVE void ironlane_fast_replay() {
    g_fastReplay = true;
}

// The page asks for a PNG of the next frame (then "screenshot" tells it the frame is saved).
EMSCRIPTEN_KEEPALIVE void ironlane_request_screenshot(const char* path) {
    if (g_host) g_host->RequestScreenshot(path);
}

// The run's snapshot now, in the --dump format (valid until the next call); empty before the game
// has loaded.
EMSCRIPTEN_KEEPALIVE const char* ironlane_snapshot() {
    static std::string text;
    text = g_host && g_host->run()
               ? g_host->run()->Dump().dump(-1, ' ', false, engine::Json::error_handler_t::replace)
               : std::string();
    return text.c_str();
}
}

int main(int argc, char** argv) {
    engine::GameOptions defaults;
#if defined(IRONLANE_DEFAULT_LANG_EN)
    defaults.lang = "en";
#else
    defaults.lang = "cn";
#endif
    engine::GameOptions options;
    try {
        options = engine::CommandLine::Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
                                             defaults);
    } catch (const engine::AppError& e) {
        std::fprintf(stderr, "ironlane: %s\n", e.what());
        return 2;
    }
    if (options.headless || !options.screenshotFile.empty() || !options.recordFile.empty())
        std::fprintf(stderr,
                     "ironlane: the page always draws; --headless, --screenshot and --record are "
                     "the desktop's\n");
    options.headless = false;
    options.screenshotFile.clear();
    g_host = new engine::WebHost();
    g_host->SetFastReplay(g_fastReplay);
    return g_host->Start(options, ironlane::RegisterGameComponents);
}
