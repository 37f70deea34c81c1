/*
 * Turns JSON text into Json documents and supplies the number, pointer and type-name helpers that
 * the readers and writers build on. ParseFile loads the whole file into memory and hands it to
 * Parse, and both report trouble as an AssetError carrying the display name. The helpers keep no
 * state, so they can be called in any order.
 */
#include "engine/assets/JsonFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetError.h"
#include "engine/core/BoundedJsonParser.h"

namespace engine {

Json JsonFormat::Number(float v) {
    if (!std::isfinite(v)) return nullptr;
    if (v == 0.0f) v = 0.0f;  // no "-0.0" in files and dumps
    char buf[64];
    // The float overload is what makes the text short: 0.1f gives "0.1", which strtod turns into
    // the double 0.1, while a plain cast would give 0.10000000149011612. One byte is held back for
    // the terminator strtod needs.
    auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
    *res.ptr = '\0';
    // The JSON writer prints the shortest text of this double, which reads back as the same float.
    return std::strtod(buf, nullptr);
}

Json JsonFormat::Parse(std::string_view text, const std::string& displayName) {
    Json out;
    if (std::optional<BoundedJsonParser::Error> error = BoundedJsonParser::Parse(text, out)) {
        int line = 1, column = 1;
        BoundedJsonParser::LineAndColumn(text, error->offset, line, column);
        throw AssetError(
            displayName, "",
            "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + error->reason);
    }
    return out;
}

Json JsonFormat::ParseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string display = AssetError::DisplayName(path);
    if (!in) throw AssetError(display, "", "cannot be read");
    std::error_code ec;
    // Some platforms open a folder as a stream without complaint, so it is asked for separately;
    // the error_code form keeps the question itself from throwing.
    if (std::filesystem::is_directory(path, ec)) throw AssetError(display, "", "is a folder, not a file");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw AssetError(display, "", "cannot be read");
    return Parse(ss.str(), display);
}

std::string JsonFormat::Child(const std::string& pointer, std::string_view key) {
    std::string out = pointer;
    out += '/';
    // Escaping goes character by character, so the '~' of an escape is not escaped again: "a/b~c"
    // becomes "a~1b~0c".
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
        // Signed, unsigned and floating-point values are separate types in the library but read
        // the same in a message.
        default:
            return "a number";
    }
}

}  // namespace engine
