/*
 * Works out the place and wording of a parse error, using only the text and the library's message.
 */
#include "engine/core/BoundedJsonParser.h"

namespace engine {

void BoundedJsonParser::LineAndColumn(std::string_view text, size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    size_t end = std::min(offset, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

size_t BoundedJsonParser::TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skipping the escaped character keeps \" from ending the string, so brackets inside
            // strings are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 256 this returns the offset of the 257th bracket open at once.
            if (++depth > kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

std::string BoundedJsonParser::Reason(const std::string& what) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." or
    // "[json.exception.out_of_range.406] number overflow parsing '1e400'".
    std::string out = what;
    if (out.rfind("[json.exception.", 0) == 0) {
        size_t close = out.find("] ");
        if (close != std::string::npos) out.erase(0, close + 2);
    }
    if (out.rfind("parse error", 0) == 0) {
        size_t colon = out.find(": ");
        if (colon != std::string::npos) out.erase(0, colon + 2);
    }
    return out;
}

}  // namespace engine
