#pragma once
#include <optional>

#include "engine/core/Vector2.h"

namespace engine {

// A rectangle of drawable pixels, origin at the bottom left, y up.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const {
        return p.x >= float(x) && p.x < float(x + width) && p.y >= float(y) && p.y < float(y + height);
    }
};

// Where the game's portrait picture sits in the window. A window wider than the picture's aspect
// gets black bars left and right, so a landscape desktop window shows the phone's layout rather
// than a stretched one whose corner buttons run into each other. An input script's replay takes
// the script's own aspect exactly (bars on whichever side they fall), so its pointer positions
// land on what they touched when it was recorded. Pointer positions map from the window into the
// picture; a press that starts on a bar is not the game's, and a drag that leaves the picture
// stays on its edge.
class GameViewport {
public:
    // The phone's reference screen: the widest aspect the picture takes.
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 2340;

    // The aspect the picture keeps: at most `width`:`height` wide; with `exact` also no taller.
    void SetAspect(int width, int height, bool exact);
    // Fits the picture into a window of this many drawable pixels.
    void SetWindow(int width, int height);
    const PixelRect& rect() const { return rect_; }

    // Window pixels to the picture's pixels (no clamping).
    Vector2 ToGame(Vector2 window) const;
    // The pointer, mapped: a press on a bar and the drag and release that follow it are dropped
    // (nullopt); a press on the picture is followed to its release, clamped to the picture.
    std::optional<Vector2> PointerDown(Vector2 window);
    std::optional<Vector2> PointerMove(Vector2 window);
    std::optional<Vector2> PointerUp(Vector2 window);

private:
    Vector2 Clamped(Vector2 window) const;

    int aspectW_ = kReferenceWidth, aspectH_ = kReferenceHeight;
    bool exact_ = false;
    int windowW_ = 0, windowH_ = 0;
    PixelRect rect_;
    bool pressed_ = false;  // the pointer went down on the picture and is not up yet
};

}  // namespace engine
