/*
 * Turns a string and its style into coloured runs and emits them as one draw item. The parsed runs
 * are cached: setters that affect parsing clear runsValid_, and runs() rebuilds them on the next
 * request. Measuring uses the cached runs directly, while AppendDraw scales and tints a copy.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/render/CanvasDrawList.h"
#include "engine/text/RichText.h"
#include "engine/text/TextMeasurer.h"
#include "engine/ui/UiSpace.h"

namespace engine {

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    runsValid_ = false;
}

void Text::SetFontSize(float s) {
    fontSize_ = s;
    runsValid_ = false;
}

void Text::SetRichText(bool v) {
    richText_ = v;
    runsValid_ = false;
}

const std::vector<RichTextRun>& Text::runs() const {
    // No setter in this class clears the flag when the colour changes, so the colour of the last
    // parse is compared instead.
    if (!runsValid_ || runsColor_ != color()) {
        runs_.clear();
        if (richText_)
            runs_ = RichText::Parse(text_, fontSize_, color());
        else
            runs_ = RichText::Plain(text_, fontSize_, color());
        runsColor_ = color();
        runsValid_ = true;
    }
    return runs_;
}

float Text::preferredWidth() const {
    return TextMeasurer::Measure(runs(), fontSize_, lineSpacing_).width;
}

float Text::preferredHeight() const {
    return TextMeasurer::Measure(runs(), fontSize_, lineSpacing_).height;
}

void Text::AppendDraw(CanvasDrawList& out, const UiSpace& space, float groupAlpha) const {
    const RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0.0f) return;
    CanvasText t;
    t.corners = space.Corners(*rt);
    t.text = text_;
    t.style.fontSize = fontSize_;
    t.style.scale = space.Scale(*rt);
    t.style.color = c;
    t.style.alignment = alignment_;
    t.style.richText = richText_;
    t.style.lineSpacing = lineSpacing_;
    t.style.wrap = true;
    // The cached runs carry the text's own colour; on screen they also take the tint, the mark
    // and the fade groups, and the canvas's scale.
    t.runs = runs();
    const float alphaFactor = markAlpha() * groupAlpha;
    for (RichTextRun& r : t.runs) {
        // A run of size 32 at scale 1.5 becomes 48, and a mark alpha of 0.5 with a group alpha of
        // 0.5 leaves a quarter of its alpha. Changing the cached runs instead would make this
        // build up with each draw.
        r.size *= t.style.scale;
        r.color = r.color * tint();
        r.color.a *= alphaFactor;
    }
    t.sourceId = instanceId();
    out.AddText(std::move(t));
}

void Text::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("text", text_);
    v.Field("fontSize", fontSize_);
    v.Field("alignment", alignment_);
    v.Field("richText", richText_);
    v.Field("lineSpacing", lineSpacing_);
    // The fields may have been written without the setters, so the runs must be parsed again.
    runsValid_ = false;
}

}  // namespace engine
