#pragma once
#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/SdlWindow.h"

namespace engine::test {

// Keeps the GL driver that the window loaded resident until exit. Mesa keeps a few small
// allocations for the life of the process; with the driver unloaded they show up in leak reports
// with no module name, with it resident they carry its name and the suppressions below match.
inline void KeepGlDriverLoaded() {
    for (const char* lib : {"libEGL_mesa.so.0", "swrast_dri.so", "libLLVM-15.so.1", "libgallium_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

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
    if (!why.empty() && haveDisplay) {
        o.offscreen = true;
        std::string second = window->Open(o);
        why = second.empty() ? std::string() : why + "; " + second;
    }
    if (!why.empty()) return nullptr;
    KeepGlDriverLoaded();
    return window;
}

}  // namespace engine::test
