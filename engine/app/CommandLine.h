#pragma once
#include <string>
#include <vector>

#include "engine/app/AppInfo.h"
#include "engine/app/GameOptions.h"

namespace engine {

// The command line of the game's executable. Options take their value as the next argument or
// after '=' (--seed 7, --seed=7).
class CommandLine {
public:
    // Throws AppError with a one-line message for an unknown option, a missing or bad value.
    // `defaults` supplies what the build decides (the language).
    static GameOptions Parse(const std::vector<std::string>& args, GameOptions defaults = {});
    // The --help text: the usage line and summary of the app, then every option, one line each.
    static std::string HelpText(const AppInfo& app);
};

}  // namespace engine
