#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/RichText.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiDrawList.h"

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
    if (!runsValid_ || runsColor_ != color()) {
        runs_.clear();
        if (richText_)
            runs_ = RichText::Parse(text_, fontSize_, color());
        else if (!text_.empty())
            runs_.push_back({text_, fontSize_, color(), false, false});
        runsColor_ = color();
        runsValid_ = true;
    }
    return runs_;
}

namespace {
// Calls fn(width, tallest size) for each line of the runs.
template <class Fn>
void ForEachLine(const std::vector<RichTextRun>& runs, float baseSize, Fn fn) {
    float width = 0.0f, tallest = 0.0f;
    bool any = false;
    for (const RichTextRun& r : runs) {
        std::string_view s = r.text;
        while (true) {
            size_t nl = s.find('\n');
            std::string_view piece = s.substr(0, nl);
            if (!piece.empty() || nl != std::string_view::npos) {
                width += TextMeasurer::Measure(piece, r.size);
                tallest = std::max(tallest, r.size);
                any = true;
            }
            if (nl == std::string_view::npos) break;
            fn(width, tallest > 0.0f ? tallest : baseSize);
            width = tallest = 0.0f;
            s = s.substr(nl + 1);
        }
    }
    if (any) fn(width, tallest > 0.0f ? tallest : baseSize);
}
}  // namespace

float Text::preferredWidth() const {
    float w = 0.0f;
    ForEachLine(runs(), fontSize_, [&](float lineWidth, float) { w = std::max(w, lineWidth); });
    return w;
}

float Text::preferredHeight() const {
    float h = 0.0f;
    ForEachLine(runs(), fontSize_, [&](float, float size) { h += size * lineSpacing_; });
    return h;
}

void Text::AppendDraw(UiDrawList& out, float groupAlpha) const {
    const RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0.0f) return;
    UiText t;
    t.corners = out.space().Corners(*rt);
    t.text = text_;
    t.fontSize = fontSize_;
    t.scale = out.space().Scale(*rt);
    t.color = c;
    t.alignment = alignment_;
    t.richText = richText_;
    t.lineSpacing = lineSpacing_;
    t.runs = runs();
    float alphaFactor = markAlpha() * groupAlpha;
    for (RichTextRun& r : t.runs) {
        r.size *= t.scale;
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
    runsValid_ = false;
}

}  // namespace engine
