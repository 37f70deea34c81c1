#pragma once

namespace engine {

// How a looping tween repeats.
enum class LoopType {
    Restart,      // jumps back to the start every loop
    Yoyo,         // every second loop runs backwards, mirroring the eased curve
    Incremental,  // every loop adds (end - start) once more
};

}  // namespace engine
