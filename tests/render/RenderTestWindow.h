#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/SdlWindow.h"

namespace engine::test {

// Opens a window for GL tests: on the display when there is one (xvfb-run in CI), otherwise
// with SDL's offscreen driver. Returns nullptr and the reason when neither can start.
inline std::unique_ptr<SdlWindow> OpenTestWindow(int width, int height, std::string& why) {
    auto window = std::make_unique<SdlWindow>();
    const char* display = std::getenv("DISPLAY");
    bool haveDisplay = display && *display;
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.offscreen = !haveDisplay;
    why = window->Open(o);
    if (why.empty()) return window;
    if (haveDisplay) {
        o.offscreen = true;
        std::string second = window->Open(o);
        if (second.empty()) return window;
        why += "; " + second;
    }
    return nullptr;
}

}  // namespace engine::test
