#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/RichTextRun.h"

namespace engine {

// The one rich-text parser: splits text with markup into runs of one size and colour. Tags:
// <size=N>…</size> (N pixels, a finite number above 0), <color=#RRGGBB[AA]>…</color> (the hex
// may be quoted, or a colour name: white, black, red, green, blue, yellow, orange), <b>…</b>,
// <i>…</i>. Tags nest; a closing tag ends the innermost open tag of its own kind. Anything
// else — an unknown or malformed tag, a closing tag with none of its kind open — stays as
// literal text, and an open tag left unclosed lasts to the end. A tag's colour keeps the base
// colour's alpha as a factor, so fading the text fades its coloured spans too. Carriage
// returns are dropped (CRLF reads as one line break).
class RichText {
public:
    static std::vector<RichTextRun> Parse(std::string_view text, float size, Color color);
    // The whole text as one run, markup and all (carriage returns dropped as above).
    static std::vector<RichTextRun> Plain(std::string_view text, float size, Color color);
    // The text without markup.
    static std::string Strip(std::string_view text);
};

}  // namespace engine
