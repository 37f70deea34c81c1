#pragma once
#include <filesystem>

namespace engine {

// Where the game keeps its files for this user, by the XDG base-directory rules: settings in
// the config folder, the log in the state folder. An unset, empty or relative XDG variable
// is ignored (the rules say so). The folder is named after the app (AppIdentity, "NAME" below).
// Without a usable HOME both fall back to ./.NAME, with a warning. The environment is read on
// every call, so a test can point HOME elsewhere.
class UserDirs {
public:
    // $XDG_CONFIG_HOME/NAME, else ~/.config/NAME.
    static std::filesystem::path configDir();
    // $XDG_STATE_HOME/NAME, else ~/.local/state/NAME.
    static std::filesystem::path stateDir();

    struct Resolved {
        std::filesystem::path dir;
        bool homeMissing = false;  // fell back to the current folder
    };
    // The rules on given values (null means unset), without logging: the log itself needs
    // its folder before it can write a line.
    static Resolved Resolve(const char* xdgValue, const char* home, const std::filesystem::path& homeDefault);
    static Resolved ResolveState();
};

}  // namespace engine
