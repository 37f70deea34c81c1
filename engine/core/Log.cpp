#include "engine/core/Log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <system_error>

#include "engine/core/AppIdentity.h"
#include "engine/core/UserDirs.h"

namespace engine {

namespace {

enum class FileMode { Default, Explicit, None };

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    bool echo = true;
    FileMode mode = FileMode::Default;
    std::filesystem::path path;  // the explicit path, or the resolved default once opened
    std::FILE* file = nullptr;
    bool triedOpen = false;
    std::uintmax_t limit = Log::kDefaultFileLimit;
    // The open file's identity: another process sharing the log may have moved it aside.
    dev_t device = 0;
    ino_t inode = 0;
    bool cannotRotate = false;  // reported once; the file then just grows
};

// Never destroyed: destructors of other statics (the settings store flushing at exit) may
// still log after this translation unit's statics would have gone.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

void CloseFile(LogState& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.triedOpen = false;
    s.cannotRotate = false;
}

std::string TimeOfDay(std::chrono::system_clock::time_point now, bool withDate) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char buf[64];
    if (withDate)
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                      static_cast<int>(ms));
    return buf;
}

std::string Format(const LogLine& line) {
    return line.time + " " + Log::LevelName(line.level) + " " + line.message;
}

std::string Banner(const std::string& what, const std::string& note = "") {
    return "--- " + what + " " + TimeOfDay(std::chrono::system_clock::now(), true) + ", pid " +
           std::to_string(getpid()) + note + " ---\n";
}

bool OpenForAppending(LogState& s) {
    s.file = std::fopen(s.path.c_str(), "a");
    if (!s.file) {
        std::fprintf(stderr, "log: cannot open %s; logging to stderr only\n", s.path.c_str());
        return false;
    }
    struct stat st {};
    if (fstat(fileno(s.file), &st) == 0) {
        s.device = st.st_dev;
        s.inode = st.st_ino;
    }
    return true;
}

// The file's size now, with whatever other processes appended to it.
std::uintmax_t FileSize(const LogState& s) {
    struct stat st {};
    return fstat(fileno(s.file), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

void PutText(LogState& s, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), s.file);
    // Flushed per line: the lines before a crash are the ones that matter.
    std::fflush(s.file);
}

// Moves the full file to <file>.1 and starts a fresh one.
void Rotate(LogState& s) {
    struct stat onDisk {};
    const bool stillOurs =
        stat(s.path.c_str(), &onDisk) == 0 && onDisk.st_dev == s.device && onDisk.st_ino == s.inode;
    std::fclose(s.file);
    s.file = nullptr;
    const std::filesystem::path older = Log::OlderFile(s.path);
    // Not ours any more: a process sharing the file moved it aside already; write to the new one.
    if (stillOurs && std::rename(s.path.c_str(), older.c_str()) != 0) {
        std::fprintf(stderr, "log: cannot move %s to %s; it keeps growing\n", s.path.c_str(), older.c_str());
        s.cannotRotate = true;
    }
    if (OpenForAppending(s) && !s.cannotRotate)
        PutText(s, Banner("log continued", "; earlier lines are in " + older.filename().string()));
}

void PutLine(LogState& s, const std::string& text) {
    if (!s.file) return;
    if (!s.cannotRotate) {
        const std::uintmax_t size = FileSize(s);
        if (size > 0 && size + text.size() > s.limit) Rotate(s);
        if (!s.file) return;
    }
    PutText(s, text);
}

// Opens the file on the first line after a change, so a run that never logs makes no file.
void EnsureFile(LogState& s) {
    if (s.triedOpen || s.mode == FileMode::None) return;
    s.triedOpen = true;
    bool homeMissing = false;
    if (s.mode == FileMode::Default) {
        const UserDirs::Resolved r = UserDirs::ResolveState();
        s.path = r.dir / (AppIdentity::name() + ".log");
        homeMissing = r.homeMissing;
    }
    std::error_code ec;
    if (s.path.has_parent_path()) std::filesystem::create_directories(s.path.parent_path(), ec);
    if (!OpenForAppending(s)) return;
    PutLine(s, Banner("run started"));
    if (homeMissing) PutLine(s, "HOME is not set to an absolute folder; this log is in the current folder\n");
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARN";
        case LogLevel::Error:
            return "ERROR";
    }
    return "?";
}

void Log::Write(LogLevel level, const std::string& message) {
    LogState& s = State();
    LogLine line{level, message, TimeOfDay(std::chrono::system_clock::now(), false)};
    const std::string text = Format(line) + "\n";
    std::lock_guard lock(s.mutex);
    if (level != LogLevel::Debug) {
        if (s.echo) {
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fflush(stderr);
        }
        EnsureFile(s);
        PutLine(s, text);
    }
    if (s.lines.size() >= kMaxLines) s.lines.pop_front();
    s.lines.push_back(std::move(line));
}

std::vector<std::string> Log::lines() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.lines.size());
    for (const auto& l : s.lines) out.push_back(Format(l));
    return out;
}

std::vector<LogLine> Log::entries() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

std::size_t Log::Count(LogLevel level, std::string_view fragment) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::size_t n = 0;
    for (const auto& l : s.lines)
        if (l.level == level && l.message.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::Clear() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void Log::SetEcho(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Log::SetFilePath(const std::filesystem::path& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    CloseFile(s);
    s.mode = path.empty() ? FileMode::None : FileMode::Explicit;
    s.path = path;
}

void Log::UseDefaultFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    CloseFile(s);
    s.mode = FileMode::Default;
    s.path.clear();
}

std::filesystem::path Log::filePath() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.file ? s.path : std::filesystem::path();
}

void Log::SetFileLimit(std::uintmax_t bytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.limit = bytes;
}

std::filesystem::path Log::OlderFile(const std::filesystem::path& file) {
    std::filesystem::path older = file;
    older += ".1";
    return older;
}

}  // namespace engine
