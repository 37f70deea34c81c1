// Leak-checker settings shared by the test binaries that open windows and draw text; included by
// exactly one source file of each. Allocations that the GL driver and D-Bus (which SDL's X11 driver
// starts) keep for the whole process are theirs.
#pragma once

#include <fontconfig/fontconfig.h>

#include "LeakCheckPause.h"

// NOLINTNEXTLINE(bugprone-reserved-identifier): the name LeakSanitizer looks for
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa.so\n"
           "leak:libLLVM-15.so\n"
           "leak:libdbus-1.so\n";
}

#ifdef IRONLANE_LEAK_CHECKED
namespace {
// fontconfig leaks a little of the configuration it reads when it starts, and the checker's
// stacks end inside the library, so they cannot name its start-up. Started here with the checker
// paused, it is already up when our font code calls it, and every pattern and font set that our
// code makes is still checked.
const bool kFontconfigStarted = [] {
    testsupport::LeakCheckPause pause;
    return FcInit() != FcFalse;
}();
}  // namespace
#endif
