/*
 * Detects writes by comparing two snapshots of file metadata, without reading any contents.
 * GameFolders works out the folders from the environment, the constructor records their state
 * through Take, and Changes calls Take again and compares the two maps. The folders are fixed at
 * construction, so later changes to HOME or the XDG variables don't move the watch.
 */
#include "main/UserFilesWatch.h"

#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// The XDG rule: an absolute value of the variable, else the folder below HOME.
fs::path XdgFolder(const char* variable, const char* belowHome) {
    if (const char* v = std::getenv(variable); v && *v && fs::path(v).is_absolute()) return v;
    if (const char* home = std::getenv("HOME"); home && *home && fs::path(home).is_absolute())
        return fs::path(home) / belowHome;
    // An empty path means that neither variable gave an absolute folder; GameFolders then leaves
    // that entry out.
    return {};
}

}  // namespace

UserFilesWatch::UserFilesWatch(std::vector<fs::path> folders) : folders_(std::move(folders)) {
    before_ = Take();
}

std::vector<fs::path> UserFilesWatch::GameFolders() {
    std::vector<fs::path> folders;
    const std::pair<const char*, const char*> xdg[] = {{"XDG_CONFIG_HOME", ".config"},
                                                       {"XDG_STATE_HOME", ".local/state"},
                                                       {"XDG_DATA_HOME", ".local/share"},
                                                       {"XDG_CACHE_HOME", ".cache"}};
    for (const auto& [variable, belowHome] : xdg)
        if (fs::path base = XdgFolder(variable, belowHome); !base.empty())
            folders.push_back(base / "ironlane");
    std::error_code ec;
    if (fs::path cwd = fs::current_path(ec); !ec) folders.push_back(cwd / ".ironlane");
    if (const char* outside = std::getenv(kOutside); outside && *outside) folders.push_back(outside);
    return folders;
}

UserFilesWatch::Snapshot UserFilesWatch::Take() const {
    Snapshot snapshot;
    auto note = [&snapshot](const fs::path& p) {
        struct stat st {};
        // lstat describes a symbolic link itself, not its target. A path that has vanished since
        // it was listed is left out.
        if (lstat(p.c_str(), &st) != 0) return;
        Entry e;
        e.type = fs::symlink_status(p).type();
        e.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uintmax_t>(st.st_size);
        // A folder's own time changes when an entry comes or goes; the entries say that already.
        if (!S_ISDIR(st.st_mode)) e.modified = st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
        // Keyed by path, so a file reached through two overlapping folders is recorded once.
        snapshot[p] = e;
    };
    for (const fs::path& folder : folders_) {
        std::error_code ec;
        // A missing folder adds no entries, so if the run creates it, the folder and its contents
        // are reported as added.
        if (!fs::exists(fs::symlink_status(folder, ec))) continue;
        note(folder);
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            note(it->path());
    }
    return snapshot;
}

std::vector<std::string> UserFilesWatch::Changes() const {
    const Snapshot after = Take();
    std::vector<std::string> changes;
    for (const auto& [path, entry] : after) {
        const auto it = before_.find(path);
        if (it == before_.end())
            changes.push_back("added " + path.string());
        else if (!(it->second == entry))
            changes.push_back("changed " + path.string());
    }
    // The first pass can't see paths that are gone, so the old snapshot is searched for them
    // separately.
    for (const auto& [path, entry] : before_)
        if (!after.count(path)) changes.push_back("removed " + path.string());
    return changes;
}

}  // namespace testsupport
