/*
 * Splits marked-up text into styled runs in one left-to-right pass. Parse gathers characters in a
 * pending buffer and offers each '<' to ReadTag, which either consumes a whole tag and updates the
 * style or returns 0, leaving the '<' as text. Opening tags push the previous style on a stack and
 * closing tags pop it, so tags must close in reverse order.
 */
#include "engine/ui/RichText.h"

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

enum class Tag { Size, Color, Bold, Italic };

struct State {
    float size;
    Color color;
    bool bold;
    bool italic;
};

std::optional<float> ParseNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // strtof needs a terminating null, which a string_view does not guarantee.
    std::string copy(s);
    char* end = nullptr;
    float v = std::strtof(copy.c_str(), &end);
    // The whole text must be consumed, so 12px is refused while 12 passes.
    if (end != copy.c_str() + copy.size() || v < 0.0f) return std::nullopt;
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseColor(std::string_view s) {
    // The size test keeps a lone quote from counting as both ends.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    if (!s.empty() && s[0] == '#') {
        s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8) return std::nullopt;
        // Alpha stays 1 when only six digits are given.
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < s.size(); i += 2) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // The digits 80 give 8 * 16 + 0 = 128, which becomes about 0.502.
            parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{parts[0], parts[1], parts[2], parts[3]};
    }
    if (s == "white") return Color::white();
    if (s == "black") return Color::black();
    if (s == "red") return Color::red();
    if (s == "green") return Color::green();
    if (s == "blue") return Color{0, 0, 1, 1};
    if (s == "yellow") return Color::yellow();
    return std::nullopt;
}

// Reads one tag at the start of `s` (which begins with '<'); returns its length or 0 if it is not
// a tag we understand in the current state.
size_t ReadTag(std::string_view s, std::vector<std::pair<Tag, State>>& stack, State& st) {
    size_t close = s.find('>');
    if (close == std::string_view::npos) return 0;
    std::string_view body = s.substr(1, close - 1);
    if (!body.empty() && body[0] == '/') {
        std::string_view name = body.substr(1);
        Tag t;
        if (name == "size")
            t = Tag::Size;
        else if (name == "color")
            t = Tag::Color;
        else if (name == "b")
            t = Tag::Bold;
        else if (name == "i")
            t = Tag::Italic;
        else
            return 0;
        // Only the innermost open tag can close; any other closing tag leaves the stack and style
        // untouched.
        if (stack.empty() || stack.back().first != t) return 0;
        st = stack.back().second;
        stack.pop_back();
        return close + 1;
    }
    // Edited as a copy, so a tag refused for a bad value changes nothing.
    State next = st;
    Tag t;
    if (body == "b") {
        t = Tag::Bold;
        next.bold = true;
    } else if (body == "i") {
        t = Tag::Italic;
        next.italic = true;
    } else if (body.substr(0, 5) == "size=") {
        auto v = ParseNumber(body.substr(5));
        if (!v) return 0;
        t = Tag::Size;
        next.size = *v;
    } else if (body.substr(0, 6) == "color=") {
        auto c = ParseColor(body.substr(6));
        if (!c) return 0;
        t = Tag::Color;
        next.color = *c;
    } else {
        return 0;
    }
    // Saves the complete style from before the tag: closing bold inside size 20 returns to size 20
    // without bold.
    stack.emplace_back(t, st);
    st = next;
    return close + 1;
}

}  // namespace

std::vector<RichTextRun> RichText::Parse(std::string_view text, float size, Color color) {
    std::vector<RichTextRun> runs;
    std::vector<std::pair<Tag, State>> stack;
    State st{size, color, false, false};
    std::string pending;
    auto flush = [&](const State& s) {
        if (pending.empty()) return;
        runs.push_back({std::move(pending), s.size, s.color, s.bold, s.italic});
        // A moved-from string has unspecified content, so it is emptied explicitly before reuse.
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // Pending characters belong to the style before the tag, and ReadTag has already
            // changed st by the time they are flushed.
            State before = st;
            size_t n = ReadTag(text.substr(i), stack, st);
            if (n > 0) {
                flush(before);
                i += n;
                continue;
            }
        }
        // A refused '<' advances by one character only, so a valid tag starting later is still
        // found.
        pending.push_back(text[i]);
        ++i;
    }
    flush(st);
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    // Size and colour do not affect which characters are kept, so the values passed here are
    // arbitrary.
    for (const RichTextRun& r : Parse(text, 0.0f, Color::white())) out += r.text;
    return out;
}

}  // namespace engine
