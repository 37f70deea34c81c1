#include "engine/core/Log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>

#include "engine/core/AppIdentity.h"
#include "engine/core/UserDirs.h"

namespace engine {

namespace {

enum class FileMode { Default, Explicit, None };

// "HH:MM:SS.mmm" and its terminating NUL.
constexpr std::size_t kClockChars = 13;

// The lines kept in memory: the latest Log::kMaxLines, oldest first. Their texts lie one after
// another in one buffer; a new line goes after the newest, and when the buffer's end is reached the
// kept texts move back to its start (the buffer grows only when the kept lines need more room than
// it has), so a line in steady play costs no allocation.
class KeptLines {
public:
    struct Line {
        LogLevel level;
        char time[kClockChars];
        std::size_t offset;  // into the text buffer
        std::size_t length;
    };

    std::size_t size() const { return count_; }
    const Line& at(std::size_t i) const { return lines_[(first_ + i) % lines_.size()]; }
    std::string_view text(const Line& l) const { return {text_.data() + l.offset, l.length}; }

    void Add(LogLevel level, const char* time, std::string_view message) {
        if (lines_.empty()) {
            lines_.resize(Log::kMaxLines);
            text_.resize(kInitialText);
        }
        if (count_ == lines_.size()) DropOldest();
        MakeRoom(message.size());
        Line& l = lines_[(first_ + count_) % lines_.size()];
        l.level = level;
        std::memcpy(l.time, time, kClockChars);
        l.offset = end_;
        l.length = message.size();
        if (!message.empty()) std::memcpy(text_.data() + end_, message.data(), message.size());
        end_ += message.size();
        ++count_;
    }

    void Clear() {
        first_ = count_ = 0;
        begin_ = end_ = 0;
    }

private:
    // Room for the text of about 10,000 short lines before the buffer first grows.
    static constexpr std::size_t kInitialText = 256 * 1024;

    void DropOldest() {
        first_ = (first_ + 1) % lines_.size();
        --count_;
        begin_ = count_ ? lines_[first_].offset : end_;
    }

    void MakeRoom(std::size_t n) {
        if (end_ + n <= text_.size()) return;
        const std::size_t live = end_ - begin_;
        if (begin_ > 0) {
            if (live) std::memmove(text_.data(), text_.data() + begin_, live);
            for (std::size_t i = 0; i < count_; ++i) lines_[(first_ + i) % lines_.size()].offset -= begin_;
            begin_ = 0;
            end_ = live;
        }
        if (end_ + n > text_.size()) text_.resize(std::max(text_.size() * 2, end_ + n));
    }

    std::vector<Line> lines_;  // a ring of kMaxLines, made at the first line
    std::size_t first_ = 0, count_ = 0;
    std::vector<char> text_;
    std::size_t begin_ = 0, end_ = 0;  // the kept texts occupy [begin_, end_)
};

struct LogState {
    std::mutex mutex;
    KeptLines kept;
    std::string out;  // the line being written to stderr and the file, kept for its storage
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

// The local wall-clock time of `now` into `out`: "HH:MM:SS.mmm", or with the date
// "YYYY-MM-DD HH:MM:SS".
void TimeOfDay(std::chrono::system_clock::time_point now, bool withDate, char* out, std::size_t size) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    if (withDate)
        std::strftime(out, size, "%Y-%m-%d %H:%M:%S", &local);
    else
        // Unsigned and bounded, so the compiler sees the text fits the 12 characters.
        std::snprintf(out, size, "%02u:%02u:%02u.%03u", static_cast<unsigned>(local.tm_hour) % 100u,
                      static_cast<unsigned>(local.tm_min) % 100u, static_cast<unsigned>(local.tm_sec) % 100u,
                      static_cast<unsigned>(ms) % 1000u);
}

std::string TimeOfDay(std::chrono::system_clock::time_point now, bool withDate) {
    char buf[64];
    TimeOfDay(now, withDate, buf, sizeof buf);
    return buf;
}

// "HH:MM:SS.mmm LEVEL message", the form of the file, stderr and lines().
void Compose(std::string& out, const char* time, LogLevel level, std::string_view message) {
    out.assign(time);
    out += ' ';
    out += Log::LevelName(level);
    out += ' ';
    out.append(message);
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

void PutText(LogState& s, std::string_view text) {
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

void PutLine(LogState& s, std::string_view text) {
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

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    char time[kClockChars];
    TimeOfDay(std::chrono::system_clock::now(), false, time, sizeof time);
    std::lock_guard lock(s.mutex);
    if (level != LogLevel::Debug) {
        Compose(s.out, time, level, message);
        s.out += '\n';
        if (s.echo) {
            std::fwrite(s.out.data(), 1, s.out.size(), stderr);
            std::fflush(stderr);
        }
        EnsureFile(s);
        PutLine(s, s.out);
    }
    s.kept.Add(level, time, message);
}

std::vector<std::string> Log::lines() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out(s.kept.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const KeptLines::Line& l = s.kept.at(i);
        Compose(out[i], l.time, l.level, s.kept.text(l));
    }
    return out;
}

std::vector<LogLine> Log::entries() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> out(s.kept.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const KeptLines::Line& l = s.kept.at(i);
        out[i].level = l.level;
        out[i].message.assign(s.kept.text(l));
        out[i].time.assign(l.time);
    }
    return out;
}

std::size_t Log::Count(LogLevel level, std::string_view fragment) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.kept.size(); ++i) {
        const KeptLines::Line& l = s.kept.at(i);
        if (l.level == level && s.kept.text(l).find(fragment) != std::string_view::npos) ++n;
    }
    return n;
}

void Log::Clear() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.kept.Clear();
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
