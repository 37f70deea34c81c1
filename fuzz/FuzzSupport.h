#pragma once
// Shared by the fuzz targets: a quiet log and a private scratch folder for the targets that read
// files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonFormat.h"
#include "engine/core/Log.h"

namespace fuzzsupport {

// Millions of rejected inputs would flood stderr and the log file: keep the log in memory only.
inline void QuietLog() {
    engine::Log::SetEcho(false);
    engine::Log::SetFilePath({});
}
// Forgets the lines of an input once it ran. Memory kept from one input to the next makes
// libFuzzer look for leaks after each, which is slow.
inline void ForgetLog() {
    engine::Log::Clear();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A fresh folder below the temporary folder, made once per process and removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ironlane-fuzz-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return std::filesystem::path(buf.data());
    }();
    return folder;
}

// A loader's error names the file it read, first thing in the message.
inline void CheckNamesFile(const engine::AssetError& e, const std::string& file) {
    if (std::string_view(e.what()).substr(0, file.size() + 2) != file + ": ") {
        std::fprintf(stderr, "error does not name %s: %s\n", file.c_str(), e.what());
        std::abort();
    }
}

}  // namespace fuzzsupport
