#pragma once
#include <deque>
#include <string>

namespace engine {

class CanvasDrawList;

// The developer's frame-time read-out in the window's top-left corner (F3, or --overlay): frames
// per second, the frame time (mean and worst), and the two shares of it the host measures, the
// game's logic (the scene's frame) and the rendering (GL submit and buffer swap), each averaged
// over the last half second of real time. It is drawn into the canvas list after the game's own
// interface, so it sits on top; the game never sees it.
class FrameTimeOverlay {
public:
    static constexpr double kWindowSeconds = 0.5;
    // How often the text changes (readable figures rather than a flicker of digits).
    static constexpr double kRefreshSeconds = 0.25;

    struct Figures {
        int frames = 0;
        double fps = 0.0;
        double frameMs = 0.0;  // mean
        double frameMaxMs = 0.0;
        double logicMs = 0.0;
        double renderMs = 0.0;
    };

    bool visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    void Toggle() { visible_ = !visible_; }

    // One frame that ended at `endSeconds` (any steady clock) after `frameMs` in all, of which
    // `logicMs` was the game's frame and `renderMs` its drawing and the swap.
    void AddFrame(double endSeconds, double frameMs, double logicMs, double renderMs);
    // The figures over the frames of the last kWindowSeconds.
    Figures figures() const;
    // The lines shown for these figures.
    static std::string TextFor(const Figures& f);

    // Adds the box and its text to the top-left corner of a screen canvas of this many pixels.
    void Draw(CanvasDrawList& list, int width, int height);

private:
    struct Sample {
        double end, frameMs, logicMs, renderMs;
    };
    std::deque<Sample> samples_;
    bool visible_ = false;
    std::string text_;
    double textAt_ = -1.0;  // when text_ was last written (the samples' clock)
};

}  // namespace engine
