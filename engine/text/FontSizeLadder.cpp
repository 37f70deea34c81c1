/*
 * Rounds a text size up to a ladder step, forgiving 0.01: 14.005 gives 14, 14.5 gives 16.
 */
#include "engine/text/FontSizeLadder.h"

#include <algorithm>
#include <cmath>

namespace engine {

int FontSizeLadder::BaseSizeFor(float pixelSize) {
    const int want = static_cast<int>(std::ceil(pixelSize - 0.01f));
    auto it = std::lower_bound(kSizes.begin(), kSizes.end(), want);
    return it == kSizes.end() ? kSizes.back() : *it;
}

}  // namespace engine
