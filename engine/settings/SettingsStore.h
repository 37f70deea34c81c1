#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {

// The game's stored settings: integers under string keys, kept in a JSON object
// (<config folder>/settings.json, e.g. {"music": 1, "level": 3}) that a person can edit by
// hand. Reading an absent key gives the caller's default. Every change is written to disk
// at once, atomically, and anything left unsaved is written when the store goes away.
//
// A damaged file never stops the game: the entries that can still be read are kept, the
// file is moved aside as settings.json.bad-<time>, a warning is logged, and a clean file is
// written. Values that are not integers are skipped with a warning. Not thread-safe: use it
// from the game thread.
class SettingsStore {
public:
    // The store in the user's config folder.
    SettingsStore();
    // A store on the given file; an empty path keeps the values in memory only.
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    static std::filesystem::path defaultPath();

    // The store the game uses. The app installs it at start-up; until then (in tests, say)
    // this is a memory-only store that writes nothing.
    static SettingsStore& global();
    static void InstallGlobal(std::unique_ptr<SettingsStore> store);
    // Saves and drops the installed store (the app calls it on the way out).
    static void ShutdownGlobal();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file now; false (and an error in the log) if it could not.
    bool Save();
    // Writes the file if something changed since the last successful save.
    bool Flush();

    const std::filesystem::path& path() const { return path_; }
    const std::map<std::string, int>& values() const { return values_; }

private:
    void Load();
    void Recover(const std::string& text);
    void Changed();

    std::filesystem::path path_;
    std::map<std::string, int> values_;
    bool dirty_ = false;
    bool lastSaveFailed_ = false;
};

}  // namespace engine
