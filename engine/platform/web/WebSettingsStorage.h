#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Keeps the settings file of a browser run in the page's localStorage, so the stored settings
// outlive a reload. The game's settings store works on its file as on the desktop (same keys, same
// recovery from a damaged file) in the page's memory file system; this copies the stored text into
// that file before the store reads it, and the file's text back to localStorage whenever it
// changes. A damaged text the store moved aside is kept under "<key>.bad" rather than lost.
class WebSettingsStorage {
public:
    static constexpr const char* kDefaultKey = "ironlane/settings.json";

    WebSettingsStorage(std::filesystem::path file, std::string key);

    // Writes the stored text (if any) into the file. Call before the settings store is made.
    void Restore();
    // Stores the file's text if it changed since the last call; false if the browser refused it.
    bool Persist();

    const std::filesystem::path& file() const { return file_; }
    const std::string& key() const { return key_; }

private:
    void KeepDamagedCopies();

    std::filesystem::path file_;
    std::string key_;
    std::string stored_;  // what localStorage holds, as far as this run knows
    bool haveStored_ = false;
    bool warned_ = false;
};

}  // namespace engine
