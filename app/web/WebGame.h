#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameRun;
}

// Ironlane in the page: the options from the page's URL (in the command line's words), the canvas
// opened, the settings taken from the page's storage, the run made and handed to the web host's
// frame loop. Lives as long as the page; main returns while the loop goes on.
class WebGame {
public:
    // Replaces the run's own step every frame (a benchmark's scene).
    using Step = std::function<void(engine::GameRun& run, double dt)>;

    // 0 once the game runs; otherwise the exit code (the page has been told why).
    static int Start(const std::vector<std::string>& args, Step step = {});
};
