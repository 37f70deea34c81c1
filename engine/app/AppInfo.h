#pragma once
#include <string>

namespace engine {

// Who the program is, as its main() says: the engine itself names no game.
struct AppInfo {
    // The executable's name: the usage line, the prefix of messages, the folder of the user's
    // settings and log (AppIdentity).
    std::string name = "app";
    // The window's title.
    std::string title = "App";
    // One line under the usage line of --help: what the program is.
    std::string summary;
};

}  // namespace engine
