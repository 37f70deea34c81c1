#pragma once

namespace engine {

// What the game may ask of the program that hosts it.
class Application {
public:
    // Ends the run after the current frame (the title screen's end button).
    static void Quit();
    static bool quitRequested();
    // Forgets a request (a new run in the same process, tests).
    static void ResetQuit();
};

}  // namespace engine
