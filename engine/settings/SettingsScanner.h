#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Reads what it can of a damaged settings file: a JSON object of integers that may be cut
// short or broken part-way (`{"a": 1, "b": 2, "c` gives a and b). It reads entries from the
// start and stops at the first one it cannot make sense of; a number running into the end
// of the text is dropped, since more digits may have been lost.
class SettingsScanner {
public:
    struct Result {
        std::vector<std::pair<std::string, int>> values;  // in file order
        std::vector<std::string> skipped;                 // keys whose values are not integers
        bool complete = false;                            // the closing brace was reached
    };
    static Result Scan(std::string_view text);
};

}  // namespace engine
