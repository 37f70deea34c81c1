#pragma once
#include <cstdint>

namespace engine {

// The one table of East Asian wide characters (Han, kana, Hangul, CJK punctuation and
// full-width forms). They take a full em when measured, and a line may break between any two.
class CjkTable {
public:
    static bool IsWide(uint32_t codepoint);
};

}  // namespace engine
