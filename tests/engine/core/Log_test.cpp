/*
 * Checks the log's three outputs: the lines kept in memory, the echo on stderr and the log file
 * with its one older file. Log is used through static calls, so its settings and lines are shared
 * by every test in the process, and the fixture resets them on both sides of each test. Most tests
 * set a path or the echo, write lines, then read back through entries(), the file or captured
 * stderr. The size limit is set before the path in the rotation tests, so it already holds when
 * the first line is written.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "ScratchDir.h"

using engine::Log;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// Starts each test with echo off, no file and an empty memory log, and puts the defaults back
// afterwards. TearDown runs before members are destroyed, so the log has dropped its path while
// dir_ still exists.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::SetFilePath({});
        Log::Clear();
    }
    void TearDown() override {
        Log::SetEcho(true);
        Log::SetFilePath({});
        Log::SetFileLimit(Log::kDefaultFileLimit);
        Log::Clear();
    }
    testsupport::ScratchDir dir_;
};

// Runs fn with stderr sent to a file and returns what was written to it.
template <typename Fn>
std::string CaptureStderr(const fs::path& file, Fn fn) {
    // Text buffered earlier must reach the real stderr first, or it would end up in the capture
    // file.
    std::fflush(stderr);
    // Descriptor 2 itself is swapped, so the capture also catches output that bypasses the stdio
    // stream. The duplicate kept here is the way back.
    const int saved = dup(2);
    std::FILE* f = std::fopen(file.c_str(), "w");
    dup2(fileno(f), 2);
    fn();
    // Flushed while descriptor 2 still points at the file; after the swap back, buffered text
    // would go to the real stderr and be missing from the result.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(f);
    return testsupport::ReadFile(file);
}

}  // namespace

TEST_F(LogTest, KeepsLevelsAndFormatsLines) {
    Log::Debug("d");
    Log::Info("starting level 1");
    Log::Warning("pool empty");
    Log::Error("missing sprite UI/ico_skill_3");
    const auto entries = Log::entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].level, LogLevel::Warning);
    EXPECT_EQ(entries[2].message, "pool empty");
    const auto lines = Log::lines();
    EXPECT_NE(lines[3].find(" ERROR missing sprite UI/ico_skill_3"), std::string::npos) << lines[3];
    // The time differs on each run, so only the length is compared: HH:MM:SS.mmm stands for its 12
    // characters.
    EXPECT_EQ(lines[3].size(), std::string("HH:MM:SS.mmm ERROR missing sprite UI/ico_skill_3").size());
    EXPECT_EQ(Log::Count(LogLevel::Warning, "pool"), 1u);
    // The same text under another level finds nothing, so Count matches on level as well as on
    // text.
    EXPECT_EQ(Log::Count(LogLevel::Error, "pool"), 0u);
    Log::Clear();
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(LogTest, MemoryKeepsOnlyTheLatestLines) {
    for (std::size_t i = 0; i < Log::kMaxLines + 5; ++i) Log::Info("line " + std::to_string(i));
    const auto entries = Log::entries();
    ASSERT_EQ(entries.size(), Log::kMaxLines);
    EXPECT_EQ(entries.front().message, "line 5");
    EXPECT_EQ(entries.back().message, "line " + std::to_string(Log::kMaxLines + 4));
}

// Long and short lines, far more text than the memory log first takes room for: its texts move
// and its room grows under the kept lines, which must still read back exactly, oldest first.
TEST_F(LogTest, KeptLinesReadBackExactlyWhileTheirTextMovesAndGrows) {
    // The text depends on i alone, so the expected line can be rebuilt later instead of stored.
    // For i = 100 the tail is 100 % 97 = 3 letters of index 100 % 26 = 22, giving "www"; each
    // seventh line gets 900 letters instead.
    auto message = [](std::size_t i) {
        std::string m = "line " + std::to_string(i) + " 炮弹 ";
        m.append(i % 7 == 0 ? 900 : i % 97, static_cast<char>('a' + i % 26));
        return m;
    };
    auto level = [](std::size_t i) { return i % 3 ? LogLevel::Info : LogLevel::Debug; };
    // Enough to replace the whole memory log more than twice, ending away from a multiple of
    // kMaxLines.
    const std::size_t total = 3 * Log::kMaxLines + 123;
    for (std::size_t i = 0; i < total; ++i) {
        Log::Write(level(i), message(i));
        // Checked all along: each move of the texts must leave every kept line intact.
        if ((i + 1) % 1500 != 0 && i + 1 != total) continue;
        // Each check compares all kept lines, so it runs only after every 1500 lines and after the
        // last one.
        const auto entries = Log::entries();
        const std::size_t kept = std::min(i + 1, Log::kMaxLines);
        ASSERT_EQ(entries.size(), kept);
        for (std::size_t k = 0; k < kept; ++k) {
            const std::size_t n = i + 1 - kept + k;
            ASSERT_EQ(entries[k].message, message(n)) << "after " << i + 1 << " lines, kept line " << k;
            ASSERT_EQ(entries[k].level, level(n)) << k;
        }
    }
    EXPECT_EQ(Log::Count(LogLevel::Info, "line " + std::to_string(total - 1) + " "), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Info, "line 5 "), 0u);  // long gone
}

// A message is its bytes, by length: a view into a longer text, and a NUL inside, are kept as given.
TEST_F(LogTest, AMessageIsTakenByItsLength) {
    const std::string text = "hit enemy here";
    // The view's third character is followed by more text, not by a NUL, so reading to a
    // terminator would log too much.
    Log::Info(std::string_view(text).substr(0, 3));
    Log::Info(std::string_view("a\0b", 3));
    const auto entries = Log::entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "hit");
    // The length is given here too; without it the expected string would stop at the NUL and be
    // just "a".
    EXPECT_EQ(entries[1].message, std::string("a\0b", 3));
}

TEST_F(LogTest, AppendsUtf8TextToFileAndMakesTheFolder) {
    const fs::path file = dir_.path() / "a" / "b" / "ironlane.log";
    Log::SetFilePath(file);
    Log::Info("第一关 开始");
    Log::SetFilePath(file);  // reopening appends
    Log::Warning("炮弹 ×3 — ok");
    EXPECT_EQ(Log::filePath(), file);
    const std::string text = testsupport::ReadFile(file);
    EXPECT_NE(text.find("INFO 第一关 开始\n"), std::string::npos) << text;
    EXPECT_NE(text.find("WARN 炮弹 ×3 — ok\n"), std::string::npos) << text;
    EXPECT_LT(text.find("第一关"), text.find("炮弹"));
}

TEST_F(LogTest, DefaultFileFollowsXdgStateHome) {
    struct Case {
        std::optional<std::string> xdgState;
        fs::path expected;
    };
    const fs::path home = dir_.path() / "home";
    const Case cases[] = {
        {(dir_.path() / "xdg").string(), dir_.path() / "xdg/ironlane/ironlane.log"},
        {"", home / ".local/state/ironlane/ironlane.log"},
        {"rel/state", home / ".local/state/ironlane/ironlane.log"},
    };
    // An empty or relative XDG_STATE_HOME falls back to the folder under HOME. Those two cases
    // share one file, yet the last one's text includes its own value, so the line before it cannot
    // satisfy the search. Each case must hold a value, because the check dereferences it.
    for (const auto& c : cases) {
        testsupport::ScopedEnv env;
        env.Set("HOME", home.string()).Set("XDG_STATE_HOME", c.xdgState);
        Log::UseDefaultFile();
        Log::Info("hello " + c.xdgState.value_or(""));
        EXPECT_EQ(Log::filePath(), c.expected);
        EXPECT_NE(testsupport::ReadFile(c.expected).find("hello " + *c.xdgState), std::string::npos);
        Log::SetFilePath({});
    }
}

TEST_F(LogTest, UnopenableFileIsNotFatal) {
    const fs::path blocker = dir_.path() / "not-a-folder";
    testsupport::WriteFile(blocker, "x");
    // The parent is a plain file, so no folder or log can be made below it, whatever the user's
    // permissions.
    Log::SetFilePath(blocker / "ironlane.log");
    // Only the write is captured, not SetFilePath, so the complaint must come with the first line.
    // It appears although echo is off.
    const std::string err = CaptureStderr(dir_.path() / "err.txt", [] { Log::Error("still here"); });
    EXPECT_NE(err.find("cannot open"), std::string::npos) << err;
    // The log gives up the path after the failure but still keeps the line in memory.
    EXPECT_TRUE(Log::filePath().empty());
    EXPECT_EQ(Log::Count(LogLevel::Error, "still here"), 1u);
}

TEST_F(LogTest, EchoCanBeSilenced) {
    const std::string quiet = CaptureStderr(dir_.path() / "quiet.txt", [] { Log::Info("hidden line"); });
    EXPECT_EQ(quiet, "");
    Log::SetEcho(true);
    const std::string loud = CaptureStderr(dir_.path() / "loud.txt", [] { Log::Info("shown line 中文"); });
    EXPECT_NE(loud.find("INFO shown line 中文\n"), std::string::npos) << loud;
}

TEST_F(LogTest, DebugLinesStayInMemoryOnly) {
    const fs::path file = dir_.path() / "ironlane.log";
    Log::SetFilePath(file);
    Log::SetEcho(true);
    const std::string err = CaptureStderr(dir_.path() / "err.txt", [] {
        Log::Debug("aim 287.5");
        Log::Info("fired");
    });
    EXPECT_EQ(Log::Count(LogLevel::Debug, "aim 287.5"), 1u);  // the dump still shows it
    EXPECT_EQ(err.find("aim"), std::string::npos) << err;
    const std::string text = testsupport::ReadFile(file);
    EXPECT_EQ(text.find("aim"), std::string::npos) << text;
    // The Info line is the control: it shows the file was really written, so the missing debug
    // text means something.
    EXPECT_NE(text.find("INFO fired\n"), std::string::npos) << text;
}

// Lines "line 0", "line 1", ... in a file, in order.
std::vector<int> NumberedLines(const std::string& text) {
    std::vector<int> numbers;
    std::istringstream in(text);
    // Headers and other lines without the marker are skipped. The marker is 10 characters long, so
    // the number starts right after it.
    for (std::string l; std::getline(in, l);)
        if (const auto at = l.find("INFO line "); at != std::string::npos)
            numbers.push_back(std::stoi(l.substr(at + 10)));
    return numbers;
}

TEST_F(LogTest, AFullFileMovesToTheOlderFileAndStartsAfresh) {
    constexpr std::uintmax_t kLimit = 400;
    const fs::path file = dir_.path() / "ironlane.log", older = dir_.path() / "ironlane.log.1";
    Log::SetFileLimit(kLimit);
    Log::SetFilePath(file);
    constexpr int kLines = 100;  // about 27 bytes a line: several rotations
    // With 400 bytes a file this makes about 14 lines each, so older files are replaced several
    // times on the way.
    for (int i = 0; i < kLines; ++i) Log::Info("line " + std::to_string(i));

    EXPECT_EQ(Log::OlderFile(file), older);
    EXPECT_LE(fs::file_size(file), kLimit);
    EXPECT_LE(fs::file_size(older), kLimit);
    // Only one older file is kept; a further rotation replaces it rather than adding a number.
    EXPECT_FALSE(fs::exists(dir_.path() / "ironlane.log.2"));
    const std::string text = testsupport::ReadFile(file);
    EXPECT_EQ(text.rfind("--- log continued ", 0), 0u) << text;
    EXPECT_NE(text.find("earlier lines are in ironlane.log.1 ---\n"), std::string::npos) << text;
    // The two files hold the latest lines, each once, in order, up to the last one.
    std::vector<int> kept = NumberedLines(testsupport::ReadFile(older));
    ASSERT_FALSE(kept.empty());
    const std::vector<int> newest = NumberedLines(text);
    kept.insert(kept.end(), newest.begin(), newest.end());
    // The kept lines must be the last ones without a gap or repeat: if 20 are left, they run from
    // 80 to 99.
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], kLines - int(kept.size()) + int(i));
    EXPECT_GT(kept.size(), 10u);
}

TEST_F(LogTest, AFullFileOfAnEarlierRunIsMovedAsideBeforeTheFirstLine) {
    const fs::path file = dir_.path() / "ironlane.log";
    const std::string earlier(500, 'x');
    testsupport::WriteFile(file, earlier);
    Log::SetFileLimit(400);
    Log::SetFilePath(file);
    Log::Info("first of this run");
    EXPECT_EQ(testsupport::ReadFile(Log::OlderFile(file)), earlier);
    const std::string text = testsupport::ReadFile(file);
    EXPECT_NE(text.find("--- run started "), std::string::npos) << text;
    EXPECT_NE(text.find("INFO first of this run\n"), std::string::npos) << text;
    // The old content is nothing but x, and the new header must not contain that letter either, so
    // finding none proves a fresh start.
    EXPECT_EQ(text.find('x'), std::string::npos);
}

// Two games share one log: the one that finds the file already moved aside by the other must not
// move the other's fresh file over its own older lines.
TEST_F(LogTest, AFileAnotherProcessMovedAsideIsNotMovedAgain) {
    const fs::path file = dir_.path() / "ironlane.log", older = Log::OlderFile(file);
    Log::SetFileLimit(400);
    Log::SetFilePath(file);
    Log::Info("line 0");
    // A file handle opened before the rename goes on writing to the moved file, so lines can still
    // land in `older` although the path now names another file.
    fs::rename(file, older);  // what the other game does when the file is full
    testsupport::WriteFile(file, "--- run started by the other game ---\n");
    // The seven or so lines left after the switch, with the short header, stay below 400 bytes.
    // Many more would fill the new file too and cause a real rotation, which would upset the
    // checks below.
    for (int i = 1; i <= 20; ++i) Log::Info("line " + std::to_string(i));  // full once, after ~13

    const std::vector<int> mine = NumberedLines(testsupport::ReadFile(older));
    ASSERT_FALSE(mine.empty());
    EXPECT_EQ(mine.front(), 0);
    const std::string text = testsupport::ReadFile(file);
    EXPECT_EQ(text.rfind("--- run started by the other game ---\n", 0), 0u) << text;
    const std::vector<int> theirs = NumberedLines(text);
    ASSERT_FALSE(theirs.empty());
    // Wherever the switch falls, no line may be lost or doubled: if the older file ends at 12, the
    // shared one must go on from 13.
    EXPECT_EQ(theirs.front(), mine.back() + 1);
    EXPECT_EQ(theirs.back(), 20);
}
