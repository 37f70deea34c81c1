#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/InputEvent.h"
#include "engine/assets/JsonFormat.h"

namespace engine {

// A script of timed input in JSON Lines, one object a line, in time order:
//   {"screen": [1080, 2340], "seed": 7}                       optional first line
//   {"frame": 12, "pointer": "down", "x": 540, "y": 300}       pointer down|move|up, screen pixels
//   {"time": 1.5, "click": "Canvas/UI/MainBtns/btn_startGame"} press at the centre, release next frame
//   {"frame": 30, "ads": "ready"}                              ready|never|fail
//   {"frame": 40, "key": "escape"}                             escape|return|space
// Blank lines are skipped. Anything else, a line longer than kMaxLineBytes among it, is an AppError
// naming the file and the line. A script is read as a stream, so an endless or huge file costs
// no more memory than its events.
class InputScript {
public:
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    static InputScript Parse(std::string_view text, const std::string& fileName);
    static InputScript Read(std::istream& in, const std::string& fileName);
    static InputScript Load(const std::string& path);
    // Only the header of the script at `path` (its screen and seed, no events): what a window
    // needs before the game loads. AppError as Load.
    static InputScript LoadHeader(const std::string& path);

    std::optional<uint64_t> seed;
    std::optional<int> screenWidth, screenHeight;
    std::vector<InputEvent> events;

    // Moves the pointer events from the script's screen onto a `width` x `height` one, so a
    // script recorded at one size replays on another. Nothing changes without a screen header.
    void ScaleTo(int width, int height);

    // The lines of a script (header and events), as Parse reads them back.
    static Json HeaderLine(std::optional<uint64_t> seed, int screenWidth, int screenHeight);
    static Json EventLine(const InputEvent& e);
};

}  // namespace engine
