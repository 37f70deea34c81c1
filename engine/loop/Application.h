#pragma once

namespace engine {

// Asks the host (window or headless runner) to end the program after the current frame.
class Application {
public:
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    // Hosts that run several games in one process (tests) start each one afresh.
    static void ResetQuit() { quitRequested_ = false; }

private:
    static inline bool quitRequested_ = false;
};

}  // namespace engine
