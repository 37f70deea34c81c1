#pragma once
#include <string>

namespace engine {

// The short name of the program the engine runs as, set once by the app's start-up: the folder
// its settings and log live in below the user's config and state folders, the log file's name,
// the prefix of its messages on stderr and of its numbered screenshots. Until set it is "app".
class AppIdentity {
public:
    static const std::string& name();
    // Ignored when empty or not a plain file name (no '/', '\\', "." or ".."): it names folders.
    static void SetName(std::string name);
};

}  // namespace engine
