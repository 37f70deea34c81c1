#include "engine/app/AppMain.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "engine/app/AppError.h"
#include "engine/app/CommandLine.h"
#include "engine/assets/AssetError.h"
#include "engine/core/AppIdentity.h"
#include "engine/settings/SettingsStore.h"

namespace engine {
namespace {

int Fail(int code, const std::string& message) {
    std::string line = message;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "%s: %s\n", AppIdentity::name().c_str(), line.c_str());
    return code;
}

}  // namespace

int RunApp(int argc, char** argv, const AppSetup& setup) {
    AppIdentity::SetName(setup.info.name);
    try {
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        GameOptions defaults;
        defaults.lang = setup.defaultLang;
        GameOptions options = CommandLine::Parse(args, defaults);
        if (options.help) {
            std::fputs(CommandLine::HelpText(setup.info).c_str(), stdout);
            return 0;
        }
        if (!options.headless && !setup.runWindow)
            return Fail(2, "window mode not built yet (run with --headless)");
        if (!options.screenshotFile.empty() && !setup.screenshot)
            return Fail(2, "--screenshot: this build has no renderer to take one");

        if (!options.headless && setup.openWindow)
            if (int code = setup.openWindow(options); code != 0) return code;

        int code = 0;
        {
            GameRun run(options, setup.game);
            run.LoadScene();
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
        }
        SettingsStore::ShutdownGlobal();
        return code;
    } catch (const AppError& e) {
        return Fail(2, e.what());
    } catch (const AssetError& e) {
        return Fail(2, e.what());
    } catch (const std::exception& e) {
        return Fail(1, e.what());
    }
}

}  // namespace engine
