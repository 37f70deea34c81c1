/*
 * Draws a dark, nearly opaque card over the whole screen with a countdown on it, and nothing when
 * no ad is playing. The card is added before the label so that the text comes later in the draw
 * list.
 */
#include "engine/app/AdOverlay.h"

#include <string>

#include "engine/ads/LocalAdProvider.h"
#include "engine/input/Screen.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/text/RichText.h"

namespace engine {

void AdOverlay::Draw(const LocalAdProvider& provider, CanvasDrawList& canvas) {
    if (!provider.isPlaying()) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    CanvasQuad back;
    back.corners = CornersOf(Rect{0, 0, w, h});
    back.color = Color{0.04f, 0.05f, 0.08f, 0.94f};
    canvas.AddQuad(back);
    CanvasText label;
    label.corners = CornersOf(Rect{0, h * 0.4f, w, h * 0.2f});
    // Rounds up, so 4.2 seconds shows 5 and exactly 4 shows 4.
    label.text = "AD  " + std::to_string(static_cast<int>(provider.secondsLeft() + 0.999f));
    label.style.fontSize = 96.0f;
    // Sizes the text by screen width: at 540 the scale is 0.5 and the 96 point text becomes 48.
    label.style.scale = w / 1080.0f;
    label.style.alignment = TextAlign::MiddleCenter;
    label.runs = RichText::Plain(label.text, label.style.fontSize * label.style.scale, label.style.color);
    canvas.AddText(label);
}

}  // namespace engine
