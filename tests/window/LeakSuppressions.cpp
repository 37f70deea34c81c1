// The leak-checker settings of this windowed test binary.
#include "WindowedLeakSuppressions.h"
