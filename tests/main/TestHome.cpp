#include "main/TestHome.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

void Set(const char* name, const fs::path& value) {
    setenv(name, value.c_str(), 1);
}

}  // namespace

TestHome::TestHome(const fs::path& root, const std::string& binary, const std::string& test) {
    // X clients find their cookie in ~/.Xauthority when XAUTHORITY is unset (xvfb-run sets it);
    // keep pointing at the real one so windowed tests still reach the display.
    if (const char* home = std::getenv("HOME"); home && *home && !std::getenv("XAUTHORITY")) {
        const fs::path cookie = fs::path(home) / ".Xauthority";
        std::error_code ec;
        if (fs::exists(cookie, ec)) Set("XAUTHORITY", cookie);
    }
    path_ = root / binary / (FolderName(test) + "-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(path_, ec);
    fs::create_directories(path_, ec);
    Set("HOME", path_);
    Set("XDG_CONFIG_HOME", path_ / ".config");
    Set("XDG_STATE_HOME", path_ / ".local/state");
    Set("XDG_DATA_HOME", path_ / ".local/share");
    Set("XDG_CACHE_HOME", path_ / ".cache");
    Set(kMarker, path_);
}

bool TestHome::Inside() {
    const char* inside = std::getenv(kMarker);
    return inside && *inside;
}

void TestHome::Remove() {
    std::error_code ec;
    fs::remove_all(path_, ec);
    fs::remove(path_.parent_path(), ec);  // only if no other run of the binary left one
}

std::string TestHome::FolderName(const std::string& filter) {
    if (filter.empty() || filter == "*") return "all";
    std::string name = filter.substr(0, 120);
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-';
        if (!plain) c = '_';
    }
    return name;
}

}  // namespace testsupport
