// The leak-checker settings of this test binary, whose glyph tests start fontconfig.
#include "WindowedLeakSuppressions.h"
