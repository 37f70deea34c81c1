/*
 * Collects timings per frame in a short sliding window and turns them into a small text panel.
 * AddFrame appends a sample and drops expired ones, figures averages what is left, and Draw
 * rebuilds the cached text at intervals before queuing a dark box and then the text over it.
 */
#include "engine/platform/FrameTimeOverlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/CanvasDrawList.h"
#include "engine/text/TextMeasurer.h"
#include "engine/text/TextRenderer.h"

namespace engine {

// Expects end times that do not go backwards, since only the oldest samples at the front are
// checked for expiry.
void FrameTimeOverlay::AddFrame(double endSeconds, double frameMs, double logicMs, double renderMs) {
    samples_.push_back({endSeconds, frameMs, logicMs, renderMs});
    while (!samples_.empty() && samples_.front().end < endSeconds - kWindowSeconds) samples_.pop_front();
}

FrameTimeOverlay::Figures FrameTimeOverlay::figures() const {
    Figures f;
    double total = 0.0;
    for (const Sample& s : samples_) {
        ++f.frames;
        total += s.frameMs;
        f.frameMaxMs = std::max(f.frameMaxMs, s.frameMs);
        f.logicMs += s.logicMs;
        f.renderMs += s.renderMs;
    }
    // An empty window returns zeros and avoids dividing by zero.
    if (f.frames == 0) return f;
    f.frameMs = total / f.frames;
    f.logicMs /= f.frames;
    f.renderMs /= f.frames;
    // Taken from the total time and not from averaged rates: 30 frames in 500 ms give 60.
    f.fps = total > 0.0 ? 1000.0 * f.frames / total : 0.0;
    return f;
}

std::string FrameTimeOverlay::TextFor(const Figures& f) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "fps    %5.1f\nframe  %5.2f ms\n  max  %5.2f ms\nlogic  %5.2f ms\nrender %5.2f ms", f.fps,
                  f.frameMs, f.frameMaxMs, f.logicMs, f.renderMs);
    return buf;
}

void FrameTimeOverlay::Draw(CanvasDrawList& list, int width, int height) {
    if (!visible_ || width <= 0 || height <= 0) return;
    const double now = samples_.empty() ? 0.0 : samples_.back().end;
    // The last test covers a clock that went back, which would otherwise leave the old text
    // standing.
    if (text_.empty() || now - textAt_ >= kRefreshSeconds || now < textAt_) {
        text_ = TextFor(figures());
        textAt_ = now;
    }
    // Small but legible on a phone-sized picture: about 70 lines to the height.
    const float size = std::max(11.0f, float(height) / 70.0f);
    const float pad = size * 0.5f;
    TextStyle style;
    style.fontSize = size;
    style.wrap = false;
    style.richText = false;
    style.color = Color(0.85f, 1.0f, 0.85f, 1.0f);
    CanvasText text;
    text.text = text_;
    text.runs = TextRenderer::RunsOf(text_, style);
    text.style = style;
    // The font's own extent (its lines are taller than the layout rule's); the rule without a font.
    const TextMeasurer::Extent rule = TextMeasurer::Measure(text.runs, size, 1.0f);
    const Vector2 font = TextRenderer::Default().Measure(text_, style);
    const float textW = std::max(rule.width, font.x), textH = std::max(rule.height, font.y);
    const float boxW = std::min(float(width), textW + 2.0f * pad);
    const float boxH = std::min(float(height), textH + 2.0f * pad);
    // The canvas's y grows upwards, so the top edge is at the full height and the box hangs down
    // from it.
    const float top = float(height);
    CanvasQuad box;
    box.corners = CornersOf(Rect(0.0f, top - boxH, boxW, boxH));
    box.color = Color(0.0f, 0.0f, 0.0f, 0.62f);
    list.AddQuad(box);
    text.corners = CornersOf(Rect(pad, top - boxH + pad, boxW - 2.0f * pad, boxH - 2.0f * pad));
    list.AddText(std::move(text));
}

}  // namespace engine
