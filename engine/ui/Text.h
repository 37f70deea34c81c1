#pragma once
#include <string>
#include <vector>

#include "engine/text/RichTextRun.h"
#include "engine/text/TextAlign.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A text in the rectangle. Sizes are reference pixels (the canvas scales them); with rich text on,
// <size=N> spans draw at N reference pixels (see RichText for the other tags). The markup is
// parsed once per change and the runs go to the canvas draw list as they are.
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
    // Width of the widest line and height of all lines, in reference pixels, by TextMeasurer's
    // fixed rule (the same headless and in the window).
    float preferredWidth() const;
    float preferredHeight() const;

    void AppendDraw(CanvasDrawList& out, const UiSpace& space, float groupAlpha) const override;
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
