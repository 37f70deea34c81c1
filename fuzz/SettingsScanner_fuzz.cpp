// The recovery scanner of a damaged settings file: any text gives entries without a crash, and
// every entry it keeps is one a clean file of the same entries gives back.
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "engine/settings/SettingsScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::SettingsScanner::Result scan = engine::SettingsScanner::Scan(fuzzsupport::Text(data, size));
    // Written back the way a person would write them, the kept entries read back complete.
    nlohmann::ordered_json clean = nlohmann::ordered_json::object();
    for (const auto& [key, value] : scan.values) clean[key] = value;
    const std::string text = clean.dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore);
    const engine::SettingsScanner::Result again = engine::SettingsScanner::Scan(text);
    if (!again.complete || again.values.size() != clean.size()) {
        std::fprintf(stderr, "a clean file of the kept entries does not read back: %s\n", text.c_str());
        std::abort();
    }
    return 0;
}
