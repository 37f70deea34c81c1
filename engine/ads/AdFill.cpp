/*
 * Converts a fill mode to and from its lowercase name. The match is exact, so "Ready" yields
 * nullopt and the caller has to choose a fallback.
 */
#include "engine/ads/AdFill.h"

namespace engine {

std::optional<AdFill> ParseAdFill(std::string_view text) {
    if (text == "ready") return AdFill::Ready;
    if (text == "never") return AdFill::Never;
    if (text == "fail") return AdFill::Fail;
    return std::nullopt;
}

const char* AdFillName(AdFill fill) {
    switch (fill) {
        case AdFill::Ready:
            return "ready";
        case AdFill::Never:
            return "never";
        case AdFill::Fail:
            return "fail";
    }
    return "ready";
}

}  // namespace engine
