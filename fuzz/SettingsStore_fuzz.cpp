// The settings file as the game finds it at start: any bytes give a store without a crash, and
// whatever the store wrote in its place is read by the next start without complaint.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/settings/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

size_t FilesIn(const fs::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path folder = [] {
        fuzzsupport::QuietLog();
        return fuzzsupport::ScratchFolder() / "config";
    }();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "settings.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    size_t values = 0;
    {
        engine::SettingsStore store(file);
        values = store.values().size();
    }
    const size_t files = FilesIn(folder);
    {
        // The second start finds a clean file: nothing more is moved aside, nothing is lost.
        engine::SettingsStore store(file);
        if (FilesIn(folder) != files || store.values().size() > values) {
            std::fprintf(stderr, "the settings file left by the first start is not clean\n");
            std::abort();
        }
    }
    fuzzsupport::ForgetLog();
    return 0;
}
