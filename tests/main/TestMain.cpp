// The main of every test binary. Each run gets a home folder of its own (see TestHome.h), and
// fails, whatever its tests said, if it wrote to the folders it was started with. Under ctest those
// are a home no other program uses, so any change there is the run's own. Started by hand, they
// are the user's, where a game being played may write too: then a change is only reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/AppIdentity.h"
#include "main/TestHome.h"
#include "main/UserFilesWatch.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The tests run the game's code under the game's name: its folders, its log file.
    engine::AppIdentity::SetName("ironlane");
    // Listing the tests (ctest's discovery at build time) runs none of them; a process a test
    // started already runs in that test's home.
    if (GTEST_FLAG_GET(list_tests) || testsupport::TestHome::Inside()) return RUN_ALL_TESTS();

    const bool ownedOutside = std::getenv(testsupport::UserFilesWatch::kOutside) != nullptr;
    const testsupport::UserFilesWatch watch(testsupport::UserFilesWatch::GameFolders());
    testsupport::TestHome home(std::filesystem::path(IRONLANE_BINARY_DIR) / "test-homes",
                               std::filesystem::path(argv[0]).filename().string(), GTEST_FLAG_GET(filter));
    int code = RUN_ALL_TESTS();

    for (const std::string& change : watch.Changes()) {
        if (ownedOutside) {
            std::fprintf(stderr, "test run wrote outside its home folder %s: %s\n", home.path().c_str(),
                         change.c_str());
            code = 1;
        } else {
            std::fprintf(stderr,
                         "warning: the game's folders changed during this run (by this run, or a game "
                         "being played): %s\n",
                         change.c_str());
        }
    }
    if (code == 0)
        home.Remove();
    else
        std::fprintf(stderr, "test home kept for a look: %s\n", home.path().c_str());
    return code;
}
