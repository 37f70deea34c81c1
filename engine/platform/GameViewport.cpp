/*
 * Fits a picture of a given aspect into the window and maps pointer positions into it. SetAspect
 * and SetWindow both end in the same fit, which rewrites rect_. The pointer methods read rect_ and
 * share pressed_, which a press sets or clears and a release clears.
 */
#include "engine/platform/GameViewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GameViewport::SetAspect(int width, int height, bool exact) {
    if (width > 0 && height > 0) {
        aspectW_ = width;
        aspectH_ = height;
    }
    exact_ = exact;
    SetWindow(windowW_, windowH_);
}

void GameViewport::SetWindow(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    windowW_ = width;
    windowH_ = height;
    int w = width, h = height;
    // Compare width/height with the aspect without rounding: w * aspectH against h * aspectW.
    const long long wide = 1LL * width * aspectH_, fit = 1LL * height * aspectW_;
    // A 1920 x 1080 window with aspect 1080:2340 gives 4492800 > 1166400, so w becomes 498 and the
    // left bar (1920 - 498) / 2 = 711.
    if (wide > fit)
        w = std::max(1, int(std::lround(double(height) * aspectW_ / aspectH_)));
    else if (exact_ && wide < fit)
        h = std::max(1, int(std::lround(double(width) * aspectH_ / aspectW_)));
    w = std::min(w, width);
    h = std::min(h, height);
    rect_ = {(width - w) / 2, (height - h) / 2, w, h};
}

Vector2 GameViewport::ToGame(Vector2 window) const {
    return {window.x - float(rect_.x), window.y - float(rect_.y)};
}

Vector2 GameViewport::Clamped(Vector2 window) const {
    Vector2 p = ToGame(window);
    // The last pixel is width - 1; the inner max keeps the upper bound from dropping below 0 for
    // an empty picture, where std::clamp would be undefined.
    p.x = std::clamp(p.x, 0.0f, float(std::max(rect_.width - 1, 0)));
    p.y = std::clamp(p.y, 0.0f, float(std::max(rect_.height - 1, 0)));
    return p;
}

std::optional<Vector2> GameViewport::PointerDown(Vector2 window) {
    pressed_ = rect_.Contains(window);
    if (!pressed_) return std::nullopt;
    return ToGame(window);
}

std::optional<Vector2> GameViewport::PointerMove(Vector2 window) {
    if (!pressed_) return std::nullopt;
    return Clamped(window);
}

std::optional<Vector2> GameViewport::PointerUp(Vector2 window) {
    if (!pressed_) return std::nullopt;
    pressed_ = false;
    return Clamped(window);
}

}  // namespace engine
