/*
 * Estimates text width by decoding UTF-8 and adding a fixed advance per character, unless a
 * function has been installed to do the measuring. Set and Reset swap that one shared function,
 * and an empty one means the default rule.
 */
#include "engine/ui/TextMeasurer.h"

namespace engine {
namespace {
constexpr float kLatinAdvance = 0.6f;
constexpr float kFullWidthAdvance = 1.0f;

TextMeasurer::Function& Current() {
    static TextMeasurer::Function fn;
    return fn;
}
}  // namespace

float TextMeasurer::Measure(std::string_view utf8, float size) {
    const Function& fn = Current();
    return fn ? fn(utf8, size) : DefaultMeasure(utf8, size);
}

void TextMeasurer::Set(Function fn) {
    Current() = std::move(fn);
}
void TextMeasurer::Reset() {
    Current() = nullptr;
}

// The letter A followed by one CJK ideograph at size 10 measures 6 + 10 = 16; line breaks add
// nothing.
float TextMeasurer::DefaultMeasure(std::string_view utf8, float size) {
    float w = 0.0f;
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = NextCodepoint(utf8, i);
        if (cp == '\n' || cp == '\r') continue;
        w += (IsFullWidth(cp) ? kFullWidthAdvance : kLatinAdvance) * size;
    }
    return w;
}

uint32_t TextMeasurer::NextCodepoint(std::string_view s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    // Needs i below s.size(). The lead byte tells how many continuation bytes follow, with 4
    // standing for an invalid lead; every path moves i on by at least one, which lets
    // DefaultMeasure's loop end.
    size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
    if (extra == 0 || extra == 4 || i + extra >= s.size()) {
        ++i;
        return c;
    }
    // For the bytes E4 B8 AD the mask leaves 4, and the loop then makes 0x138 and 0x4E2D.
    uint32_t cp = c & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the bytes after it are read again on their own.
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    i += extra + 1;
    return cp;
}

// Bounds are inclusive; the range from 0xFF00 stops at 0xFF60 because half-width forms follow it.
bool TextMeasurer::IsFullWidth(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) ||  // Hangul Jamo
           (cp >= 0x2E80 && cp <= 0x303E) ||  // CJK radicals, punctuation
           (cp >= 0x3041 && cp <= 0x33FF) ||  // kana, CJK symbols
           (cp >= 0x3400 && cp <= 0x4DBF) ||  // CJK extension A
           (cp >= 0x4E00 && cp <= 0x9FFF) ||  // CJK unified ideographs
           (cp >= 0xAC00 && cp <= 0xD7A3) ||  // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||  // CJK compatibility ideographs
           (cp >= 0xFE30 && cp <= 0xFE4F) ||  // CJK compatibility forms
           (cp >= 0xFF00 && cp <= 0xFF60) ||  // full-width forms
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

}  // namespace engine
