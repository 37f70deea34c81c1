#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The one UTF-8 reader of the engine's text. Anything that is not well-formed UTF-8 (a stray
// continuation byte, a cut or overlong sequence, a surrogate, a value past U+10FFFF) reads as
// U+FFFD, one replacement per maximal bad stretch of a sequence, and reading always moves on.
class Utf8 {
public:
    static constexpr uint32_t kReplacement = 0xFFFD;

    // Decodes the code point at text[i] and advances i past it (at least one byte).
    static uint32_t Next(std::string_view text, size_t& i);
    // Appends the code point in UTF-8 (U+FFFD for a value that is not a scalar value).
    static void Append(std::string& out, uint32_t codepoint);
};

}  // namespace engine
