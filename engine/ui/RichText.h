#pragma once
#include <string_view>
#include <vector>

#include "engine/ui/RichTextRun.h"

namespace engine {

// Splits text with markup into runs. Understood tags, nested: <size=N>…</size> (N pixels),
// <color=#RRGGBB[AA]>…</color> (or a plain colour name: white, black, red, green, blue, yellow),
// <b>…</b>, <i>…</i>. Anything else, a malformed tag or a closing tag with nothing open, stays
// as literal text; an open tag left unclosed lasts to the end.
class RichText {
public:
    static std::vector<RichTextRun> Parse(std::string_view text, float size, Color color);
    // The text without markup.
    static std::string Strip(std::string_view text);
};

}  // namespace engine
