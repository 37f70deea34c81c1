#pragma once
#include <cstdint>

namespace engine {

// How an image is drawn: whole, or cut by its fill amount. Stored as integers in data files.
enum class ImageType : uint8_t { Simple, Filled };

// The direction a filled image is cut in. Fill origins: Horizontal 0 left, 1 right; Vertical 0
// bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
enum class ImageFillMethod : uint8_t { Horizontal, Vertical, Radial360 };

}  // namespace engine
