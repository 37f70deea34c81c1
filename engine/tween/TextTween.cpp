/*
 * Notes where each UTF-8 character begins, so that every update can cut the target at a character
 * boundary and fill the rest with digits.
 */
#include "engine/tween/TextTween.h"

#include <cmath>

#include "engine/core/Random.h"

namespace engine {

TextTween::TextTween(Object* target, Setter setter, std::string text, float duration)
    : Tween(target, duration), setter_(std::move(setter)), text_(std::move(text)) {
    // Bytes of the form 10xxxxxx continue a character and get no entry.
    for (size_t i = 0; i < text_.size(); ++i)
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) starts_.push_back(i);
    starts_.push_back(text_.size());
    shown_.reserve(text_.size() + starts_.size());
}

void TextTween::Apply(float eased, int loop) {
    (void)loop;
    int len = length();
    int shown = static_cast<int>(std::round(static_cast<float>(len) * eased));
    // An eased value outside 0..1 would otherwise index outside starts_.
    if (shown < 0) shown = 0;
    if (shown > len) shown = len;
    shown_.assign(text_, 0, starts_[static_cast<size_t>(shown)]);
    Random& random = Random::global();
    for (int i = shown; i < len; ++i) shown_.push_back(static_cast<char>('0' + random.RangeInclusive(0, 9)));
    if (setter_) setter_(shown_);
}

}  // namespace engine
