#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

// Every JSON document of the engine keeps its keys in the order written: templates, scene files,
// dumps and scripts read the way their authors laid them out.
// Declared only here, so that a header naming Json does not compile the whole library into every
// file that includes it; a source that reads or builds JSON includes <nlohmann/json.hpp>.
using Json = nlohmann::ordered_json;

// JSON helpers shared by the loaders, the writers and the dump.
class JsonFormat {
public:
    // A float as the shortest decimal that reads back to the same float ("0.1", not
    // "0.10000000149011612"); printed the same on every run, so dumps compare byte for byte.
    // Not-a-number and infinities become null.
    static Json Number(float v);
    // Parses a document; a syntax error, a number out of range or nesting too deep becomes an
    // AssetError naming the file, line and column.
    static Json Parse(std::string_view text, const std::string& displayName);
    // Reads and parses a file (AssetError if it cannot be read or is a folder).
    static Json ParseFile(const std::string& path);
    // Appends one JSON-pointer segment ("/children" + 2 → "/children/2"), escaping '~' and '/'.
    static std::string Child(const std::string& pointer, std::string_view key);
    static std::string Child(const std::string& pointer, size_t index);
    // "a number", "a string", ... for messages.
    static const char* TypeName(const Json& v);
};

}  // namespace engine
