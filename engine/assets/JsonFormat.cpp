#include "engine/assets/JsonFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetError.h"

namespace engine {

Json JsonFormat::Number(float v) {
    if (!std::isfinite(v)) return nullptr;
    if (v == 0.0f) v = 0.0f;  // no "-0.0" in files and dumps
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
    *res.ptr = '\0';
    // The JSON writer prints the shortest text of this double, which reads back as the same float.
    return std::strtod(buf, nullptr);
}

Json JsonFormat::Parse(std::string_view text, const std::string& displayName) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Turn the byte offset into the line and column a person looks for.
        size_t end = std::min(static_cast<size_t>(e.byte > 0 ? e.byte - 1 : 0), text.size());
        int line = 1, column = 1;
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // nlohmann's text: "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error
        // ..."
        size_t colon = what.find(": ");
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        throw AssetError(displayName, "",
                         "line " + std::to_string(line) + ", column " + std::to_string(column) +
                             ": malformed JSON: " + reason);
    }
}

Json JsonFormat::ParseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string display = AssetError::DisplayName(path);
    if (!in) throw AssetError(display, "", "cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw AssetError(display, "", "cannot be read");
    return Parse(ss.str(), display);
}

std::string JsonFormat::Child(const std::string& pointer, std::string_view key) {
    std::string out = pointer;
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonFormat::Child(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

const char* JsonFormat::TypeName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            return "nothing";
        default:
            return "a number";
    }
}

}  // namespace engine
