// The leak-checker settings of the app's test binary, whose window tests play the whole game on
// screen.
#include "WindowedLeakSuppressions.h"
