#include "engine/settings/AtomicFileWriter.h"

#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX kill(), which <csignal> does not promise
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

const std::string kTempMark = ".tmp-";

std::string Reason(const char* what, const std::filesystem::path& p) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ProcessIsGone(long pid) {
    if (pid <= 0) return true;
    if (pid == getpid()) return true;  // ours, and no write is under way while we look
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::filesystem::path AtomicFileWriter::TemporaryFor(const std::filesystem::path& file) {
    std::filesystem::path tmp = file;
    tmp += kTempMark + std::to_string(getpid());
    return tmp;
}

bool AtomicFileWriter::Write(const std::filesystem::path& file, std::string_view contents,
                             std::string& error) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    const std::filesystem::path tmp = TemporaryFor(file);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("cannot create", tmp);
        return false;
    }
    // The new file takes the place of the old one with the old one's permissions (a file a person
    // made private stays private); a first file gets the usual 0644 less the umask.
    bool ok = true;
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) {
        error = Reason("cannot set the permissions of", tmp);
        ok = false;
    }
    if (ok && !WriteAll(fd, contents)) {
        error = Reason("cannot write", tmp);
        ok = false;
    }
    // The data must be on the disk before the rename makes it the file, or a power loss
    // could leave the new name pointing at empty blocks.
    if (ok && ::fsync(fd) != 0) {
        error = Reason("cannot sync", tmp);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = Reason("cannot close", tmp);
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        error = Reason("cannot rename onto", file);
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Makes the rename itself durable. A failure here leaves a complete file either way.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

int AtomicFileWriter::RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::string prefix = file.filename().string() + kTempMark;
    std::error_code ec;
    int removed = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        const auto [end_, err] = std::from_chars(first, last, pid);
        if (err != std::errc() || end_ != last) continue;
        std::error_code rmEc;
        if (ProcessIsGone(pid) && std::filesystem::remove(it->path(), rmEc)) ++removed;
    }
    return removed;
}

}  // namespace engine
