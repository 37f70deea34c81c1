#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces a file so that a reader, or the next run after a crash or power loss, sees
// either the whole old contents or the whole new ones: write a temporary file in the same
// folder, fsync it, rename it over the target, fsync the folder. A writer killed part-way
// leaves at most its own temporary file, named <file>.tmp-<pid>; RemoveStaleTemporaries
// clears those of processes that are gone. The new file keeps the permission bits of the
// one it replaces.
class AtomicFileWriter {
public:
    // Creates the folder if needed. On failure returns false with the reason in `error`,
    // and the target is untouched.
    static bool Write(const std::filesystem::path& file, std::string_view contents, std::string& error);

    // Deletes <file>.tmp-<pid> files whose process no longer runs; returns how many.
    static int RemoveStaleTemporaries(const std::filesystem::path& file);

    static std::filesystem::path TemporaryFor(const std::filesystem::path& file);
};

}  // namespace engine
