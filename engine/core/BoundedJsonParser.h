#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Parses JSON text that comes from outside (scenes, templates, settings, input scripts) without
// trusting its shape: nesting deeper than kMaxDepth is refused while parsing, before the value is
// built, since copying, writing and destroying a value recurse once per level and a file nested
// a hundred thousand deep would overflow the stack. Every failure, syntax or a number too large
// for a double alike, comes back as the offset of the byte at fault and a reason, never as an
// exception.
class BoundedJsonParser {
public:
    static constexpr int kMaxDepth = 256;

    struct Error {
        size_t offset = 0;  // of the byte at fault, counted from 0
        std::string reason;
    };

    // Parses `text` into `out` (any nlohmann JSON type); the error if it is not a JSON document
    // ("malformed JSON: ..." or "nested deeper than 256 levels"). `out` is null after an error.
    template <class JsonT>
    static std::optional<Error> Parse(std::string_view text, JsonT& out);

    // Line and column (both from 1) of a byte offset, for messages.
    static void LineAndColumn(std::string_view text, size_t offset, int& line, int& column);

private:
    // Where the first bracket too deep stands in a text whose start is valid JSON.
    static size_t TooDeepAt(std::string_view text);
    // nlohmann's message without its "[json.exception...]" and "parse error at line ..." prefixes.
    static std::string Reason(const std::string& what);

    template <class JsonT>
    class Sax;
};

// Builds the value through nlohmann's own builder and counts the depth on the way.
template <class JsonT>
class BoundedJsonParser::Sax {
public:
    using number_integer_t = typename JsonT::number_integer_t;
    using number_unsigned_t = typename JsonT::number_unsigned_t;
    using number_float_t = typename JsonT::number_float_t;
    using string_t = typename JsonT::string_t;
    using binary_t = typename JsonT::binary_t;

    explicit Sax(JsonT& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
    bool string(string_t& v) { return dom_.string(v); }
    bool binary(binary_t& v) { return dom_.binary(v); }
    bool key(string_t& v) { return dom_.key(v); }
    bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
    bool end_object() { return --depth_, dom_.end_object(); }
    bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
    bool end_array() { return --depth_, dom_.end_array(); }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& e) {
        error = Error{position > 0 ? position - 1 : 0, "malformed JSON: " + Reason(e.what())};
        return false;
    }

    bool tooDeep = false;
    std::optional<Error> error;

private:
    bool Enter() {
        if (++depth_ <= kMaxDepth) return true;
        tooDeep = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<JsonT> dom_;
    int depth_ = 0;
};

template <class JsonT>
std::optional<BoundedJsonParser::Error> BoundedJsonParser::Parse(std::string_view text, JsonT& out) {
    out = JsonT();
    Sax<JsonT> sax(out);
    if (JsonT::sax_parse(text.begin(), text.end(), &sax)) return std::nullopt;
    out = JsonT();
    if (sax.tooDeep)
        return Error{TooDeepAt(text), "nested deeper than " + std::to_string(kMaxDepth) + " levels"};
    if (sax.error) return sax.error;
    return Error{text.size(), "malformed JSON"};
}

}  // namespace engine
