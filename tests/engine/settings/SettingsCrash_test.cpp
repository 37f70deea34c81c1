// A game killed while it saves its settings must find, on the next start, the file exactly
// as one of its earlier saves left it, never half of one. The writer runs in a child process and
// dies at points the test chooses, never at a moment of the wall clock: at a given byte of a save
// (a file-size limit stops the save's write there), or right after a given number of saves.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <vector>

#include "ScratchDir.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/settings/SettingsStore.h"

using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

constexpr int kPads = 300;  // makes each save a few kilobytes long

std::vector<fs::path> TemporaryFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("settings.json.tmp-", 0) == 0) found.push_back(e.path());
    return found;
}

nlohmann::json ReadJson(const fs::path& file) {
    return nlohmann::json::parse(testsupport::ReadFile(file), nullptr, false);
}

// The start of a writer: dies with its parent, logs nowhere.
void BecomeWriter() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    engine::Log::SetEcho(false);
    engine::Log::SetFilePath({});
}

void KillSelf(int) {
    raise(SIGKILL);
}

class SettingsCrash : public ::testing::Test {
protected:
    void SetUp() override {
        start = nlohmann::json::object();
        for (int j = 0; j < kPads; ++j) start["pad" + std::to_string(j)] = j * 7;
        start["step"] = 0;
        testsupport::WriteFile(file, start.dump());
    }
    // The file must be the start with this step, whole.
    void ExpectStep(int step, const std::string& context) {
        const nlohmann::json onDisk = ReadJson(file);
        ASSERT_FALSE(onDisk.is_discarded()) << context << ": the file is not complete JSON";
        nlohmann::json expected = start;
        expected["step"] = step;
        EXPECT_EQ(onDisk, expected) << context;
    }
    int StepOnDisk() { return ReadJson(file).value("step", -1); }

    testsupport::ScratchDir dir;
    const fs::path file = dir.path() / "settings.json";
    nlohmann::json start;
};

}  // namespace

// The writer dies at a chosen byte of the save of step n + 1: the file still holds step n, the
// dead writer's temporary holds exactly the bytes it got to write, and the next start clears it.
TEST_F(SettingsCrash, AWriterKilledPartWayThroughASaveLeavesTheSaveBefore) {
    // How long a save of the next step is, by saving it once to a copy.
    const fs::path probe = dir.path() / "probe" / "settings.json";
    fs::create_directories(probe.parent_path());
    fs::copy_file(file, probe);
    {
        SettingsStore s(probe);
        s.SetInt("step", 1);
    }
    const auto size = static_cast<std::size_t>(fs::file_size(probe));
    std::vector<std::size_t> cuts = {0, 1, size / 2, size - 1};
    engine::Random rng(2024);
    for (int i = 0; i < 8; ++i)
        cuts.push_back(static_cast<std::size_t>(rng.RangeInclusive(2, int(size) - 2)));

    int step = 0;
    for (const std::size_t cut : cuts) {
        const std::string context =
            "cut after " + std::to_string(cut) + " of " + std::to_string(size) + " bytes";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            BecomeWriter();
            SettingsStore store(file);
            // Writing past the limit raises SIGXFSZ at exactly that byte; the writer dies there.
            signal(SIGXFSZ, KillSelf);
            const rlimit limit{cut, cut};
            setrlimit(RLIMIT_FSIZE, &limit);
            store.SetInt("step", step + 1);
            _exit(3);  // the save was not cut
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << context << ": status " << status;

        ExpectStep(step, context);
        const std::vector<fs::path> temps = TemporaryFiles(dir.path());
        ASSERT_EQ(temps.size(), 1u) << context;
        EXPECT_EQ(fs::file_size(temps[0]), cut) << context << ": the kill came mid-write";

        SettingsStore next(file);
        EXPECT_EQ(next.GetInt("step"), step) << context;
        EXPECT_TRUE(TemporaryFiles(dir.path()).empty()) << context;
        next.SetInt("step", ++step);
    }
    EXPECT_EQ(StepOnDisk(), int(cuts.size()));
}

// The writer saves over and over and reports each finished save; it is killed right after the
// n-th report (wherever it is in the save after it). The file is always a whole later save.
TEST_F(SettingsCrash, AWriterKilledAfterItsNthSaveLeavesAWholeLaterSave) {
    engine::Random rng(7);
    int lastStep = 0;
    for (int round = 0; round < 12; ++round) {
        const int saves = rng.RangeInclusive(1, 8);
        const std::string context =
            "round " + std::to_string(round) + ", " + std::to_string(saves) + " saves";
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(done[0]);
            BecomeWriter();
            SettingsStore store(file);
            for (int step = store.GetInt("step", 0);;) {
                store.SetInt("step", ++step);
                if (write(done[1], "s", 1) != 1) _exit(3);
            }
        }
        close(done[1]);
        char buf[64];
        for (int got = 0; got < saves;) {
            const ssize_t n = read(done[0], buf, std::min<std::size_t>(sizeof buf, std::size_t(saves - got)));
            ASSERT_GT(n, 0) << context << ": the writer died on its own";
            got += int(n);
        }
        // A reader while the writer runs sees a whole file too.
        EXPECT_FALSE(ReadJson(file).is_discarded()) << context;
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(done[0]);
        EXPECT_TRUE(WIFSIGNALED(status)) << context;

        const int step = StepOnDisk();
        ASSERT_GE(step, lastStep + saves) << context << ": a finished save was lost";
        ExpectStep(step, context);
        // At most the dead writer's own temporary: the next start clears it.
        EXPECT_LE(TemporaryFiles(dir.path()).size(), 1u) << context;
        lastStep = step;
    }
    SettingsStore after(file);
    EXPECT_EQ(after.GetInt("step"), lastStep);
    EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
    EXPECT_EQ(after.values().size(), static_cast<std::size_t>(kPads + 1));
}
