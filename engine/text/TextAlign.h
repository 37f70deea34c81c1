#pragma once
#include <cstdint>

namespace engine {

// Where text (or a layout's children) sits inside a rectangle; stored as the integer in order.
enum class TextAlign : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 left, 1 centre, 2 right.
inline int HorizontalPart(TextAlign a) {
    return static_cast<int>(a) % 3;
}
// 0 upper, 1 middle, 2 lower.
inline int VerticalPart(TextAlign a) {
    return static_cast<int>(a) / 3;
}

}  // namespace engine
