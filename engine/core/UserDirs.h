#pragma once
#include <filesystem>

namespace engine {

// Where the game keeps its files for this user, by the XDG base-directory rules: settings in
// the config folder, the log in the state folder. An unset, empty or relative XDG variable
// is ignored (the rules say so). Without a usable HOME both fall back to ./.ironlane, with a
// warning. The environment is read on every call, so a test can point HOME elsewhere.
class UserDirs {
public:
    // $XDG_CONFIG_HOME/ironlane, else ~/.config/ironlane.
    static std::filesystem::path configDir();
    // $XDG_STATE_HOME/ironlane, else ~/.local/state/ironlane.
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
