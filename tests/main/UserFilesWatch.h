#pragma once
// Notes what lies in the folders a test must leave alone and tells, afterwards, what changed
// there: files added, removed, grown or rewritten. The test main takes it before it enters
// the test's own home, so it watches the folders of the environment the binary was started in.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

class UserFilesWatch {
public:
    // Names the home ctest gives a binary's tests.
    static constexpr const char* kOutside = "IRONLANE_TEST_OUTSIDE";

    explicit UserFilesWatch(std::vector<std::filesystem::path> folders);

    // The game's folders as the environment names them: <config>/ironlane, <state>/ironlane,
    // <data>/ironlane and <cache>/ironlane by the XDG rules, and ./.ironlane where the game
    // goes without a HOME. Under ctest, also the whole folder it gives the tests as HOME (named
    // by kOutside), which nothing may touch.
    static std::vector<std::filesystem::path> GameFolders();

    // One line per change since the watch began, e.g. "changed /home/me/.local/state/ironlane/ironlane.log".
    std::vector<std::string> Changes() const;

private:
    struct Entry {
        std::filesystem::file_type type = std::filesystem::file_type::none;
        std::uintmax_t size = 0;
        std::int64_t modified = 0;  // nanoseconds
        bool operator==(const Entry&) const = default;
    };
    using Snapshot = std::map<std::filesystem::path, Entry>;
    Snapshot Take() const;

    std::vector<std::filesystem::path> folders_;
    Snapshot before_;
};

}  // namespace testsupport
