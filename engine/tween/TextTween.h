#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// Types a text in: after eased progress p the first round(len * p) characters of the target are
// shown, then one random digit for each character still to come; the last update shows the target.
// Characters are UTF-8 code points. The digits come from the game's one random generator.
class TextTween : public Tween {
public:
    using Setter = std::function<void(const std::string&)>;

    TextTween(Object* target, Setter setter, std::string text, float duration);

    const std::string& text() const { return text_; }
    // Characters (code points) of the target text.
    int length() const { return static_cast<int>(starts_.size()) - 1; }

protected:
    void Begin() override {}
    void Apply(float eased, int loop) override;

private:
    Setter setter_;
    std::string text_;
    std::vector<size_t> starts_;  // byte offset of each character, then the text's size
    std::string shown_;           // reused every update: no allocation while running
};

}  // namespace engine
