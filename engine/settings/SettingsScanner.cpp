/*
 * Makes one pass over JSON text and collects its integer entries up to the first thing that does
 * not parse. Scan runs the loop of key, colon, value and separator, while a Cursor holds the read
 * position and moves it past each piece it accepts. A failed read ends the scan at once, and what
 * was gathered before it is the answer; the complete flag staying false is the one sign of
 * trouble.
 */
#include "engine/settings/SettingsScanner.h"

#include <charconv>
#include <climits>
#include <cstdint>

namespace engine {

namespace {

// Holds a view, not a copy, so the text must outlive it. pos_ stays at or below text_.size(); the
// substr calls depend on that, since substr throws when it starts past the end.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a byte-order mark from a text editor
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    void SkipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++pos_;
    }
    bool Take(char c) {
        // peek() gives '\0' at the end as well as for a real NUL byte, so atEnd() is needed to
        // tell the two apart before stepping on.
        if (peek() != c || atEnd()) return false;
        ++pos_;
        return true;
    }

    // A JSON string, escapes decoded into UTF-8.
    bool ReadString(std::string& out) {
        if (!Take('"')) return false;
        while (!atEnd()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            // Raw control characters are not allowed inside a JSON string. The cast matters where
            // char is signed: bytes of 0x80 and up would be negative there, and UTF-8 text would
            // be refused.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd()) return false;
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u':
                    if (!ReadUnicodeEscape(out)) return false;
                    break;
                default:
                    return false;
            }
        }
        return false;
    }

    // Other means the cursor is past the value and the scan can go on with the next entry; Broken
    // means there is no telling where the next entry starts.
    enum class Value { Integer, Other, Broken };

    // Reads one value; an integer in range lands in `number`, anything else is stepped over.
    Value ReadValue(int& number) {
        const char c = peek();
        if (c == '-' || (c >= '0' && c <= '9')) return ReadNumber(number);
        if (c == '"') {
            std::string ignored;
            return ReadString(ignored) ? Value::Other : Value::Broken;
        }
        if (c == '{' || c == '[') return SkipNested() ? Value::Other : Value::Broken;
        for (std::string_view word : {"true", "false", "null"}) {
            // Strictly less: a word that touches the end of the text counts as cut off, as a
            // number does.
            if (text_.substr(pos_, word.size()) == word && pos_ + word.size() < text_.size()) {
                pos_ += word.size();
                return Value::Other;
            }
        }
        return Value::Broken;
    }

private:
    Value ReadNumber(int& number) {
        const std::size_t start = pos_;
        while (!atEnd() && std::string_view("+-0123456789.eE").find(peek()) != std::string_view::npos) ++pos_;
        // Cut off at the end of the text: the number may have had more digits.
        if (atEnd()) return Value::Broken;
        const std::string_view token = text_.substr(start, pos_ - start);
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
        // The whole token must be used up and fit an int: "12" gives 12, but "1.5" stops at the
        // dot and 3000000000 is above INT_MAX, so both count as Other.
        if (ec == std::errc() && end == token.data() + token.size() && v >= INT_MIN && v <= INT_MAX) {
            number = static_cast<int>(v);
            return Value::Integer;
        }
        return Value::Other;
    }

    bool SkipNested() {
        int depth = 0;
        while (!atEnd()) {
            const char c = peek();
            // Strings go through ReadString so that a bracket or an escaped quote inside one does
            // not disturb the depth.
            if (c == '"') {
                std::string ignored;
                if (!ReadString(ignored)) return false;
                continue;
            }
            ++pos_;
            if (c == '{' || c == '[') ++depth;
            // For [1,{"b":2}] the depth runs 1, 2, 1, 0, and the cursor ends just after the last
            // bracket.
            if ((c == '}' || c == ']') && --depth == 0) return true;
        }
        return false;
    }

    bool ReadHex4(unsigned& code) {
        if (pos_ + 4 > text_.size()) return false;
        code = 0;
        const auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, code, 16);
        // from_chars stops quietly at the first character that is no hex digit, so "12G4" is
        // caught by comparing the end pointer.
        if (ec != std::errc() || end != text_.data() + pos_ + 4) return false;
        pos_ += 4;
        return true;
    }

    bool ReadUnicodeEscape(std::string& out) {
        unsigned code = 0;
        if (!ReadHex4(code)) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (!Take('\\') || !Take('u') || !ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // The first byte tells the length and each later byte carries six bits: U+00E9 becomes
            // C3 A9.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

SettingsScanner::Result SettingsScanner::Scan(std::string_view text) {
    Result result;
    Cursor in(text);
    in.SkipSpace();
    if (!in.Take('{')) return result;
    in.SkipSpace();
    if (in.Take('}')) {
        result.complete = true;
        return result;
    }
    for (;;) {
        in.SkipSpace();
        std::string key;
        if (!in.ReadString(key)) return result;
        in.SkipSpace();
        if (!in.Take(':')) return result;
        in.SkipSpace();
        int number = 0;
        const Cursor::Value kind = in.ReadValue(number);
        if (kind == Cursor::Value::Broken) return result;
        // The entry is stored before the separator is checked, so {"a": 1 "b": 2} still yields a.
        // Repeated keys are all kept, in order.
        if (kind == Cursor::Value::Integer)
            result.values.emplace_back(std::move(key), number);
        else
            result.skipped.push_back(std::move(key));
        in.SkipSpace();
        if (in.Take('}')) {
            result.complete = true;
            return result;
        }
        // After a comma the loop insists on another key, so {"a": 1,} yields a but is not
        // complete.
        if (!in.Take(',')) return result;
    }
}

}  // namespace engine
