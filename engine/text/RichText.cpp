/*
 * Turns marked-up text into runs by scanning it left to right, with stacks of open sizes and
 * colours and counts of open bold and italic tags. Parse gathers characters in a pending string;
 * when ApplyTag accepts a tag, that string is emitted with the old state and the new state takes
 * over. A refused tag leaves the state alone and its characters are gathered as text. Strip reuses
 * Parse, so it removes exactly the tags Parse applies.
 */
#include "engine/text/RichText.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace engine {
namespace {

struct State {
    // The back of each stack is in force. The bottom entry is the caller's base value and is never
    // popped, so back() is valid throughout.
    std::vector<float> sizes;
    std::vector<Color> colors;
    int bold = 0, italic = 0;  // open <b> and <i> tags
};

std::optional<float> ParseSize(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::string copy(s);
    char* end = nullptr;
    float v = std::strtof(copy.c_str(), &end);
    // The whole string must be consumed, so 12.5 passes but 12px is refused, as are nan, inf and
    // 0.
    if (end != copy.c_str() + copy.size() || !std::isfinite(v) || v <= 0.0f) return std::nullopt;
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseColor(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    if (!s.empty() && s[0] == '#') {
        s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8) return std::nullopt;
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < s.size(); i += 2) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Two digits make one channel: #FF8000 gives 1, 128/255 and 0, and alpha stays 1 when
            // there is no fourth pair.
            parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{parts[0], parts[1], parts[2], parts[3]};
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named kNames[] = {{"white", Color::white()},   {"black", Color::black()},
                                   {"red", Color::red()},       {"green", Color::green()},
                                   {"blue", {0, 0, 1, 1}},      {"yellow", Color::yellow()},
                                   {"orange", {1, 0.65f, 0, 1}}};
    for (const Named& n : kNames)
        if (s == n.name) return n.color;
    return std::nullopt;
}

// Applies the tag `body` (between '<' and '>') to the state; false when it is not a tag that
// applies here, so it stays as text.
bool ApplyTag(std::string_view body, float baseAlpha, State& st) {
    if (body == "b") return ++st.bold, true;
    if (body == "i") return ++st.italic, true;
    if (body == "/b") return st.bold > 0 ? (--st.bold, true) : false;
    if (body == "/i") return st.italic > 0 ? (--st.italic, true) : false;
    if (body == "/size") return st.sizes.size() > 1 ? (st.sizes.pop_back(), true) : false;
    if (body == "/color") return st.colors.size() > 1 ? (st.colors.pop_back(), true) : false;
    if (body.substr(0, 5) == "size=") {
        auto v = ParseSize(body.substr(5));
        if (v) st.sizes.push_back(*v);
        return v.has_value();
    }
    if (body.substr(0, 6) == "color=") {
        auto c = ParseColor(body.substr(6));
        if (c) st.colors.push_back(*c * Color(1, 1, 1, baseAlpha));
        return c.has_value();
    }
    return false;
}

}  // namespace

std::vector<RichTextRun> RichText::Parse(std::string_view text, float size, Color color) {
    std::vector<RichTextRun> runs;
    State st{{size}, {color}};
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        runs.push_back({std::move(pending), st.sizes.back(), st.colors.back(), st.bold > 0, st.italic > 0});
        // A moved-from string has unspecified contents, so it is cleared before it is reused.
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                // ApplyTag changes st in place, so the old state is kept for the flush. At a first
                // bold tag the copy holds bold 0 and st holds 1: the text before the tag is
                // emitted plain, the text after it bold.
                State before = st;
                if (ApplyTag(text.substr(i + 1, close - i - 1), color.a, st)) {
                    // The text so far belongs to the state before the tag.
                    std::swap(before, st);
                    flush();
                    st = std::move(before);
                    i = close + 1;
                    continue;
                }
            }
        }
        // A '<' that starts no accepted tag also lands here. Only that one character is consumed,
        // so a valid tag that begins before the same '>' is still found.
        if (c != '\r') pending.push_back(c);
        ++i;
    }
    flush();
    return runs;
}

std::vector<RichTextRun> RichText::Plain(std::string_view text, float size, Color color) {
    std::vector<RichTextRun> runs;
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != '\r') s.push_back(c);
    if (!s.empty()) runs.push_back({std::move(s), size, color, false, false});
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const RichTextRun& r : Parse(text, 1.0f, Color::white())) out += r.text;
    return out;
}

}  // namespace engine
