/*
 * Holds integer settings in a map and mirrors them to a JSON file. The constructor fills the map
 * through Load, which hands text that is no JSON object to Recover. A change that alters the map
 * goes through Changed to Save, which writes the whole map anew. dirty_ stays set when that write
 * fails, so the next change, a Flush or the destructor tries again.
 */
#include "engine/settings/SettingsStore.h"

#include <chrono>
#include <climits>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/BoundedJsonParser.h"
#include "engine/core/Log.h"
#include "engine/core/UserDirs.h"
#include "engine/settings/AtomicFileWriter.h"
#include "engine/settings/SettingsScanner.h"

namespace engine {

namespace {

// A static inside a function is built on first use, so the store can be reached whatever the order
// in which other globals are set up.
std::unique_ptr<SettingsStore>& InstalledGlobal() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

// True for an empty text too, since nothing is found in it.
bool OnlySpace(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// settings.json.bad-20250101-093000, with -2, -3 ... if that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = file;
    base += std::string(".bad-") + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    // The stamp counts whole seconds, so two files set aside within one second would clash without
    // the suffix. An error from exists() reads as "not there" and ends the loop.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) {
        candidate = base;
        candidate += "-";
        candidate += std::to_string(n);
    }
    return candidate;
}

// A stored value for a warning: numbers and words as written, anything else by its type alone,
// since a string or an array may be huge.
std::string Describe(const nlohmann::json& value) {
    if (value.is_number() || value.is_boolean() || value.is_null()) return value.dump();
    if (value.is_string()) return "a string";
    if (value.is_array()) return "an array";
    return "an object";
}

}  // namespace

SettingsStore::SettingsStore() : SettingsStore(defaultPath()) {}

SettingsStore::SettingsStore(std::filesystem::path file) : path_(std::move(file)) {
    Load();
}

SettingsStore::~SettingsStore() {
    Flush();
}

std::filesystem::path SettingsStore::defaultPath() {
    return UserDirs::configDir() / "settings.json";
}

SettingsStore& SettingsStore::global() {
    auto& store = InstalledGlobal();
    if (!store) {
        Log::Warning("settings: no store installed; settings of this run are kept in memory only");
        store = std::make_unique<SettingsStore>(std::filesystem::path());
    }
    return *store;
}

// The store replaced here is destroyed, which flushes it, and references taken earlier from
// global() are then dangling. After a null pointer is installed, the next global() call makes a
// memory-only store.
void SettingsStore::InstallGlobal(std::unique_ptr<SettingsStore> store) {
    InstalledGlobal() = std::move(store);
}

void SettingsStore::ShutdownGlobal() {
    InstalledGlobal().reset();
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    // try_emplace leaves an existing entry alone and reports it through added. Setting an absent
    // key to 0 is therefore a change and is written, while setting the value already held costs no
    // disk write.
    const auto [it, added] = values_.try_emplace(key, value);
    if (!added) {
        if (it->second == value) return;
        it->second = value;
    }
    Changed();
}

bool SettingsStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void SettingsStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) Changed();
}

void SettingsStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    Changed();
}

// The flag is set before the attempt, so a failed Save leaves it set for Flush to find.
void SettingsStore::Changed() {
    dirty_ = true;
    Save();
}

bool SettingsStore::Save() {
    // Memory-only store: clearing the flag counts as saved, which lets Flush and the destructor
    // work without a special case.
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    const nlohmann::json object(values_);
    // Replace, not throw, on a key that is not valid UTF-8: settings must always save.
    const std::string text = object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!AtomicFileWriter::Write(path_, text, error)) {
        // Every change saves, so a full disk would log an error each time; only the first failure
        // in a row is logged, and the first success after it is announced.
        if (!lastSaveFailed_) Log::Error("settings: cannot save " + path_.string() + ": " + error);
        lastSaveFailed_ = true;
        return false;
    }
    if (lastSaveFailed_) Log::Info("settings: saved " + path_.string() + " again");
    lastSaveFailed_ = false;
    dirty_ = false;
    return true;
}

bool SettingsStore::Flush() {
    return dirty_ ? Save() : true;
}

void SettingsStore::Load() {
    if (path_.empty()) return;
    // Runs before the existence check, because a first write that was killed leaves a temporary
    // file with no settings file beside it.
    AtomicFileWriter::RemoveStaleTemporaries(path_);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path_, ec);
    if (!std::filesystem::exists(status)) return;
    if (!std::filesystem::is_regular_file(status)) {
        // A folder (or a device) is no damaged file of ours: leave it where it is.
        Log::Warning("settings: " + path_.string() + " is not a file; starting with no settings");
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // The test is on in, not on buffer: an empty file makes the insertion set the fail bit of
    // buffer, yet it must go on to Recover and not be taken for unreadable.
    if (!in) {
        // Unreadable (permissions): leave it alone, start empty.
        Log::Warning("settings: cannot read " + path_.string() + "; starting with no settings");
        return;
    }
    const std::string text = buffer.str();
    nlohmann::json parsed;
    const bool malformed = BoundedJsonParser::Parse(text, parsed).has_value();
    // Valid JSON of another kind, such as [1, 2], also goes to Recover, which finds no opening
    // brace and keeps nothing.
    if (OnlySpace(text) || malformed || !parsed.is_object()) {
        Recover(text);
        return;
    }
    for (const auto& [key, value] : parsed.items()) {
        // nlohmann's parser stores whole numbers without a minus sign as unsigned, so -5 is taken
        // here and 3 by the next branch. Each is range-checked in its own 64-bit type before the
        // cast, so 3000000000 is skipped rather than wrapped. A skipped key is not in the map, so
        // the next Save leaves it out of the file.
        if (value.is_number_integer() && !value.is_number_unsigned() &&
            value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX) {
            values_[key] = static_cast<int>(value.get<std::int64_t>());
        } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= INT_MAX) {
            values_[key] = static_cast<int>(value.get<std::uint64_t>());
        } else {
            Log::Warning("settings: " + path_.string() + ": \"" + key + "\" is not a whole number (" +
                         Describe(value) + "); skipped");
        }
    }
}

void SettingsStore::Recover(const std::string& text) {
    const SettingsScanner::Result scan = SettingsScanner::Scan(text);
    // A key that occurs twice ends up with its later value.
    for (const auto& [key, value] : scan.values) values_[key] = value;
    for (const auto& key : scan.skipped)
        Log::Warning("settings: " + path_.string() + ": \"" + key + "\" is not a whole number; skipped");
    const std::filesystem::path aside = AsideName(path_);
    std::error_code ec;
    // Must come before Save, which renames its new file onto path_ and would replace the damaged
    // one. With ec a failure ends up in the warning instead of being thrown out of the
    // constructor.
    std::filesystem::rename(path_, aside, ec);
    const std::string what = OnlySpace(text) ? "is empty" : "is damaged";
    Log::Warning("settings: " + path_.string() + " " + what + "; kept " + std::to_string(scan.values.size()) +
                 " setting(s), moved the file to " +
                 (ec ? "(could not move: " + ec.message() + ")" : aside.string()));
    // Writes the kept values as a clean file, so the next run reads it without complaint.
    dirty_ = true;
    // If this fails, dirty_ is still set and the destructor tries once more.
    Save();
}

}  // namespace engine
