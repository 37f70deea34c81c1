#include "engine/input/Screen.h"

namespace engine {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}

void Screen::SetSize(int width, int height) {
    // A minimised window reports 0; keep the last real size so UI scaling never divides by zero.
    if (width <= 0 || height <= 0) return;
    g_width = width;
    g_height = height;
}

}  // namespace engine
