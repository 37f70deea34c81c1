// The leak-checker settings of the engine's test binary, whose window, renderer and text tests
// start the GL driver and fontconfig.
#include "WindowedLeakSuppressions.h"
