/*
 * Mirrors one settings file to one key of the browser's storage. Restore fills the file at the
 * start; Persist is then called again and again and compares the file with stored_, the last text
 * known to be in the browser, so an unchanged file costs a read but no write.
 */
#include "engine/platform/web/WebSettingsStorage.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

extern "C" {
char* ironlane_storage_get(const char* key);
int ironlane_storage_set(const char* key, const char* value);
}

namespace engine {
namespace fs = std::filesystem;
namespace {

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

}  // namespace

WebSettingsStorage::WebSettingsStorage(fs::path file, std::string key)
    : file_(std::move(file)), key_(std::move(key)) {}

void WebSettingsStorage::Restore() {
    char* text = ironlane_storage_get(key_.c_str());
    if (!text) return;
    stored_ = text;
    haveStored_ = true;
    // The page's side hands over a malloc'd copy, which is released here once stored_ holds the
    // text.
    std::free(text);
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << stored_;
    if (!out) Log::Warning("settings: cannot lay out the stored settings in " + file_.string());
}

bool WebSettingsStorage::Persist() {
    // Comes before the early returns, so a damaged copy is kept even when the settings file itself
    // is missing or unchanged.
    KeepDamagedCopies();
    std::string text;
    if (!ReadFile(file_, text)) return true;  // nothing saved yet
    if (haveStored_ && text == stored_) return true;
    if (!ironlane_storage_set(key_.c_str(), text.c_str())) {
        // Warns once per run of refusals. stored_ is left as it was, so the next call tries again.
        if (!warned_)
            Log::Warning("settings: the browser refused to store them; they last until the page closes");
        warned_ = true;
        return false;
    }
    if (warned_) Log::Info("settings: stored in the browser again");
    warned_ = false;
    stored_ = std::move(text);
    haveStored_ = true;
    return true;
}

void WebSettingsStorage::KeepDamagedCopies() {
    std::error_code ec;
    const std::string prefix = file_.filename().string() + ".bad-";
    for (const fs::directory_entry& entry : fs::directory_iterator(file_.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // For a file settings.json, a name such as settings.json.bad-1 passes. The copy is removed
        // only after the browser took its text.
        if (name.rfind(prefix, 0) != 0) continue;
        std::string text;
        if (ReadFile(entry.path(), text) && ironlane_storage_set((key_ + ".bad").c_str(), text.c_str()))
            fs::remove(entry.path(), ec);
    }
}

}  // namespace engine
