#include "engine/assets/JsonFormat.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"

using namespace engine;

namespace {

std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string out;
    for (int i = 0; i < depth; ++i) out += open;
    out += inner;
    for (int i = 0; i < depth; ++i) out += close;
    return out;
}

}  // namespace

TEST(JsonFormatTest, HostileDocumentsBecomeOneLineErrorsNamingTheFileAndPlace) {
    const std::pair<std::string, std::string> cases[] = {
        // Nesting that would overflow the stack when the value is copied, written or freed: the
        // 257th bracket is refused where it stands.
        {Nested(100000, "[", "", "]"), "t.json: line 1, column 257: nested deeper than 256 levels"},
        {"\n  " + Nested(100000, "{\"a\": ", "1", "}"),
         "t.json: line 2, column 1539: nested deeper than 256 levels"},
        {"[\"[[[[\", " + Nested(300, "[", "", "]") + "]",
         "t.json: line 1, column 265: nested deeper than 256 levels"},  // brackets in strings do not count
        // Numbers no double holds.
        {"{\"speed\":\n 1e400}", "t.json: line 2, column 6: malformed JSON: number overflow parsing '1e400'"},
        {"[-1e400]", "t.json: line 1, column 7: malformed JSON: number overflow parsing '-1e400'"},
        {"{\"a\": }", "t.json: line 1, column 7: malformed JSON: syntax error"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        try {
            JsonFormat::Parse(text, "t.json");
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
    // As deep as a file may go, and large numbers a double does hold, still read.
    EXPECT_EQ(JsonFormat::Parse(Nested(256, "[", "1e300", "]"), "t.json").dump(),
              Nested(256, "[", "1e+300", "]"));
}
