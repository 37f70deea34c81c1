#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichTextRun.h"
#include "engine/ui/TextAlign.h"

namespace engine {

// A text in the rectangle. Sizes are reference pixels (the canvas scales them); with rich text on,
// <size=N> spans draw at N reference pixels (see RichText for the other tags).
class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float s);
    TextAlign alignment() const { return alignment_; }
    void SetAlignment(TextAlign a) { alignment_ = a; }
    bool richText() const { return richText_; }
    void SetRichText(bool v);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v) { lineSpacing_ = v; }

    // The text cut into runs of one size and colour (reference pixels, the text's own colour).
    const std::vector<RichTextRun>& runs() const;
    // Width of the widest line and height of all lines, in reference pixels, measured through
    // TextMeasurer (so headless layout works without a font).
    float preferredWidth() const;
    float preferredHeight() const;

    void AppendDraw(UiDrawList& out, float groupAlpha) const override;
    void Reflect(FieldVisitor& v) override;

private:
    std::string text_;
    float fontSize_ = 32.0f;
    TextAlign alignment_ = TextAlign::UpperLeft;
    bool richText_ = true;
    float lineSpacing_ = 1.0f;

    mutable std::vector<RichTextRun> runs_;
    mutable bool runsValid_ = false;
    mutable Color runsColor_;
};

}  // namespace engine
