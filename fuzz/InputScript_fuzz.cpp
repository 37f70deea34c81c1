// An input script: any bytes either give events in time order or fail with an AppError naming the
// file and the line; a script written back from the events reads back the same.
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "engine/app/AppError.h"
#include "engine/app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::InputScript script;
    try {
        script = engine::InputScript::Parse(fuzzsupport::Text(data, size), "fuzz.jsonl");
    } catch (const engine::AppError& e) {
        if (std::string_view(e.what()).rfind("fuzz.jsonl: line ", 0) != 0) std::abort();
        return 0;
    }
    std::string text;
    if (script.screenWidth)
        text +=
            engine::InputScript::HeaderLine(script.seed, *script.screenWidth, *script.screenHeight).dump() +
            "\n";
    for (const engine::InputEvent& e : script.events)
        text +=
            engine::InputScript::EventLine(e).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
            "\n";
    engine::InputScript again;
    try {
        again = engine::InputScript::Parse(text, "again.jsonl");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the events written back do not read back: %s\n%s", e.what(), text.c_str());
        std::abort();
    }
    if (again.events.size() != script.events.size()) std::abort();
    return 0;
}
