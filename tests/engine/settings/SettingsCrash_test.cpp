// A game killed while it saves its settings must find, on the next start, the file exactly
// as one of its earlier saves left it, never half of one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ScratchEnv.h"
#include "engine/settings/SettingsStore.h"

using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

constexpr int kPads = 300;  // makes each save long enough to be hit part-way

std::size_t TemporaryFiles(const fs::path& folder) {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        n += e.path().filename().string().rfind("settings.json.tmp-", 0) == 0;
    return n;
}

// Readers see whole files too, so the file can be read while the writer runs.
int StepOnDisk(const fs::path& file) {
    const auto j = nlohmann::json::parse(scratch::ReadFile(file), nullptr, false);
    return j.is_object() ? j.value("step", 0) : 0;
}

// Saves "step" over and over, carrying on from whatever the file holds. Never returns.
[[noreturn]] void SaveForever(const fs::path& file) {
    engine::Log::SetEcho(false);
    engine::Log::SetFilePath({});
    SettingsStore store(file);
    int step = store.GetInt("step", 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) store.SetInt("step", ++step);
    _exit(0);  // only if the parent never killed us
}

}  // namespace

TEST(SettingsCrash, KilledWriterLeavesAWholeEarlierState) {
    scratch::TempDir dir;
    const fs::path file = dir.path() / "settings.json";
    nlohmann::json start = nlohmann::json::object();
    for (int j = 0; j < kPads; ++j) start["pad" + std::to_string(j)] = j * 7;
    start["step"] = 0;
    scratch::WriteFile(file, start.dump());

    engine::Random rng(2024);
    int lastStep = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(file);
        // Let the writer get going (a loaded machine may start it slowly), then kill it at
        // a random moment of its saving loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (StepOnDisk(file) <= lastStep && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::microseconds(rng.RangeInclusive(0, 5000)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer finished before it was killed";

        const auto onDisk = nlohmann::json::parse(scratch::ReadFile(file), nullptr, false);
        ASSERT_FALSE(onDisk.is_discarded()) << "round " << round << ": the file is not complete JSON";
        nlohmann::json expected = start;
        expected["step"] = onDisk.value("step", -1);
        ASSERT_EQ(onDisk, expected) << "round " << round;
        EXPECT_GT(onDisk["step"].get<int>(), lastStep);
        lastStep = onDisk["step"].get<int>();
        // At most the dead writer's own temporary: the next start clears it.
        EXPECT_LE(TemporaryFiles(dir.path()), 1u);
    }
    EXPECT_GE(lastStep, 12);
    SettingsStore after(file);
    EXPECT_EQ(after.GetInt("step"), lastStep);
    EXPECT_EQ(TemporaryFiles(dir.path()), 0u);
    EXPECT_EQ(after.values().size(), static_cast<std::size_t>(kPads + 1));
}
