#pragma once
// A home folder of the test's own. Every test binary enters one before its first test: HOME and
// the XDG folders point into a fresh folder under the build tree, so the game's log, settings and
// anything else a library keeps per user land there, and the player's own files are never read
// or written. Processes the tests start inherit it. Kept when a test failed, for a look inside.
#include <filesystem>
#include <string>

namespace testsupport {

class TestHome {
public:
    // Set to the folder in the environment of a process inside a test home.
    static constexpr const char* kMarker = "IRONLANE_TEST_HOME";
    static bool Inside();

    // Makes <root>/<binary>/<test>-<pid> (fresh) and points the environment at it.
    TestHome(const std::filesystem::path& root, const std::string& binary, const std::string& test);
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Removes the folder (after a run that passed).
    void Remove();

    // A name for a folder made of a test filter: "Suite.Name" stays as it is, anything else
    // becomes "_", and an empty or all-tests filter is "all".
    static std::string FolderName(const std::string& filter);

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
