#pragma once
#include <optional>
#include <string>

namespace engine {

// What the window host is opened with, from the app's set-up and its command line.
struct HostSettings {
    // The window's size in screen points; unset: a portrait half of the phone's 1080 x 2340.
    std::optional<int> width, height;
    // The screen an input script to replay was recorded on: the picture keeps its shape. Unset:
    // the phone's shape.
    std::optional<int> scriptWidth, scriptHeight;
    std::string title;     // the window's title
    bool overlay = false;  // the frame-time overlay is shown from the start (F3 toggles it)
};

}  // namespace engine
