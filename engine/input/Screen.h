#pragma once

namespace engine {

// The size of the screen in pixels. Headless it stays at the portrait reference size unless a test
// or the input script says otherwise; the window sets it from its drawable size.
class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 2340;

    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace engine
