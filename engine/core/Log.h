#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// One line of the diagnostic log as it was written.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string time;  // local wall-clock time, "HH:MM:SS.mmm"
};

// The diagnostic log. Each line is kept in memory (the latest kMaxLines of this run) for the
// diagnostic dump; lines above Debug also go to stderr (unless echo is off) and are appended to
// <state folder>/NAME.log (NAME: AppIdentity's). Debug lines are for what happens every frame: they would
// flood the file, so they stay in memory. The file is bounded: a line that would take it past the file limit
// first moves it to NAME.log.1 (replacing the older one) and starts it afresh. Text is written byte for byte,
// so UTF-8 stays intact. A log file that cannot be opened is reported once on stderr and otherwise ignored.
// Safe to call from any thread, and still usable while static objects are destroyed at exit.
//
// Writing a line does not touch the heap once the log has warmed up: the kept lines live in one
// buffer of text that is reused from the oldest line on, and a line is composed for the file and
// stderr in a buffer kept for it, so a game that logs while it plays allocates nothing for it.
//
// Never log secrets: no tokens, passwords, account ids or advertising identifiers; these
// files are attached to bug reports.
class Log {
public:
    static constexpr std::size_t kMaxLines = 10000;
    static constexpr std::uintmax_t kDefaultFileLimit = 1024 * 1024;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // The lines of this run, oldest first, formatted as "HH:MM:SS.mmm WARN message".
    static std::vector<std::string> lines();
    static std::vector<LogLine> entries();
    // How many kept lines of this level contain the fragment (for tests).
    static std::size_t Count(LogLevel level, std::string_view fragment);
    // Forgets the kept lines (the file keeps them).
    static void Clear();

    // Copies lines to stderr (on by default); tests turn it off.
    static void SetEcho(bool echo);
    // Appends to this file from now on; an empty path writes no file.
    static void SetFilePath(const std::filesystem::path& path);
    // Back to <state folder>/NAME.log, found again on the next line.
    static void UseDefaultFile();
    // The file lines go to now; empty if none is open.
    static std::filesystem::path filePath();
    // The size the file is kept under (a single line longer than that still gets written).
    static void SetFileLimit(std::uintmax_t bytes);
    // Where the file goes when it is full: <file>.1.
    static std::filesystem::path OlderFile(const std::filesystem::path& file);

    static const char* LevelName(LogLevel level);
};

}  // namespace engine
