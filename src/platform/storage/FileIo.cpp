/*
 * Reads whole files and replaces them atomically through POSIX calls, and tidies up what
 * interrupted writes leave behind. WriteFileAtomic runs in a fixed order: create a temporary,
 * write, flush, close, rename, flush the folder; a failure up to the rename goes through one
 * cleanup path. CreateTemporary and TemporaryWriter are two halves of one naming scheme, so a
 * change to the name format must be made in both, or RemoveStaleTemporaries stops recognizing
 * leftovers. Errors travel in errno, which is why closing a descriptor on a failure path preserves
 * it.
 */
#include "platform/storage/FileIo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace qm {
namespace {

testing::AtomicWriteHook& Hook() {
    static testing::AtomicWriteHook hook;
    return hook;
}

std::string Reason(int error) { return std::strerror(error); }

void LogFailure(const std::filesystem::path& path, std::string_view step, int error) {
    Log::Error("WriteFileAtomic: cannot " + std::string(step) + " for '" + path.string() +
               "': " + Reason(error));
}

// Retries interrupted calls and short writes until every byte is out.
bool WriteAll(int fd, std::string_view bytes) {
    // A short write just moves the view forward: if 4 of 10 bytes go out, the next call gets the
    // remaining 6.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Returns the saved errno so that a caller can close the descriptor and pass on the original error
// in one expression; a plain close could overwrite it.
int CloseKeepingErrno(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return saved;
}

// The temporary's name carries the process id and a counter, so two writers
// of the same file (two game instances, or a stale file of a crashed run)
// never share a temporary; O_EXCL makes any clash an error rather than a mix.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
    // Atomic, so threads of one process writing at the same time draw different numbers.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Starts again from the target on each attempt, otherwise the suffixes would pile up.
        // Staying in the target's folder also keeps the later rename within one file system, which
        // it needs to be atomic.
        temporary = path;
        temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a name clash is worth another try; for other failures the caller gets -1 with errno
        // still telling why.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A rename changes the folder's entries, and flushing the file alone does not make those durable.
bool SyncDirectory(const std::filesystem::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        CloseKeepingErrno(fd);
    else
        ::close(fd);
    return result == 0;
}

bool AllDigits(std::string_view text) {
    if (text.empty() || text.size() > 19) return false;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The process id of a temporary CreateTemporary made for `fileName`, or 0
// when `name` is not one.
pid_t TemporaryWriter(std::string_view name, std::string_view fileName) {
    // For the file "save.json", the name "save.json.tmp-4242-7" leaves "4242-7" after the prefix,
    // which gives process 4242. A name with a missing or non-numeric part gives 0.
    const std::string prefix = std::string(fileName) + ".tmp-";
    if (name.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) ||
        !AllDigits(rest.substr(dash + 1)))
        return 0;
    const long long pid = std::stoll(std::string(rest.substr(0, dash)));
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

// Signal 0 delivers nothing and only tests whether the process exists. EPERM means it exists but
// belongs to another user, so it counts as running.
bool IsRunning(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents) {
    // A path ending in a slash, such as "saves/", has no file name and is refused here.
    if (path.empty() || !path.has_filename()) {
        Log::Error("WriteFileAtomic: '" + path.string() + "' does not name a file");
        return false;
    }
    // A bare file name has an empty parent path, which could not be opened for the folder flush,
    // so "." stands in.
    const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";

    std::filesystem::path temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) {
        LogFailure(path, "create a temporary file", errno);
        return false;
    }

    // For use once the temporary exists. The error comes in as a value, so the unlink cannot
    // disturb the reason that gets logged.
    auto abandon = [&](std::string_view step, int error) {
        ::unlink(temporary.c_str());
        LogFailure(path, step, error);
        return false;
    };

    // The argument is evaluated first, so the descriptor is already closed when abandon removes
    // the file.
    if (!WriteAll(fd, contents)) return abandon("write", CloseKeepingErrno(fd));
    int synced;
    do {
        synced = ::fsync(fd);
    } while (synced != 0 && errno == EINTR);
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name pointing at incomplete contents.
    if (synced != 0) return abandon("flush to disk", CloseKeepingErrno(fd));
    // close can report a deferred write error (NFS, quota), so it is checked too.
    if (::close(fd) != 0) return abandon("close", errno);

    if (Hook() && !Hook()(temporary)) return abandon("rename (failure injected by a test)", EIO);

    // rename replaces an existing target in one step, so a reader opening the path finds either
    // the old file or the new one.
    if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon("rename the temporary file", errno);

    // The new contents are in place now; if the folder cannot be flushed the
    // rename might be lost in a power cut, but nothing is left to undo.
    if (!SyncDirectory(directory)) {
        Log::Warning("WriteFileAtomic: wrote '" + path.string() +
                     "' but cannot flush its folder: " + Reason(errno));
    }
    return true;
}

// Reads until end of file without asking for the size beforehand. An empty file gives an empty
// string, which differs from the nullopt of a failure.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Error("ReadFile: cannot open '" + path.string() + "': " + Reason(errno));
        return std::nullopt;
    }
    std::string contents;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            Log::Error("ReadFile: cannot read '" + path.string() + "': " + Reason(CloseKeepingErrno(fd)));
            return std::nullopt;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return contents;
}

bool FileExists(const std::filesystem::path& path) {
    struct stat info {};
    // Any stat failure counts as false, including a folder that may not be searched.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Only picks the name; moving the file is left to the caller. A file "prefs" set aside on 5 March
// 2024 at 14:07:09 UTC would get "prefs.corrupt-20240305T140709Z".
std::filesystem::path SetAsideName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &parts);
    std::filesystem::path aside = file;
    aside += std::string(".corrupt-") + stamp;
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link also counts as a taken name.
    // Further tries end in "-1", "-2" and so on.
    for (int suffix = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++suffix) {
        aside = file;
        aside += std::string(".corrupt-") + stamp + "-" + std::to_string(suffix);
    }
    return aside;
}

int RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : ".";
    const std::string fileName = file.filename().string();
    if (fileName.empty()) return 0;
    std::error_code error;
    // Collected first and removed after the walk, so the folder does not change while it is being
    // listed.
    std::vector<std::filesystem::path> stale;
    for (auto it = std::filesystem::directory_iterator(directory, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const pid_t writer = TemporaryWriter(it->path().filename().string(), fileName);
        // This process counts as running too, so its own writes in progress on other threads are
        // kept.
        if (writer == 0 || IsRunning(writer)) continue;
        std::error_code statusError;
        if (it->symlink_status(statusError).type() == std::filesystem::file_type::regular)
            stale.push_back(it->path());
    }
    int removed = 0;
    for (const std::filesystem::path& path : stale) {
        if (::unlink(path.c_str()) == 0) {
            ++removed;
        } else {
            Log::Warning("RemoveStaleTemporaries: cannot remove '" + path.string() + "': " + Reason(errno));
        }
    }
    if (removed > 0) {
        Log::Info("RemoveStaleTemporaries: removed " + std::to_string(removed) +
                  " temporary file(s) of interrupted writes of '" + file.string() + "'");
    }
    return removed;
}

namespace testing {

// The hook stays in force for every later write in the process until it is replaced.
void SetAtomicWriteHook(AtomicWriteHook hook) { Hook() = std::move(hook); }

}  // namespace testing

}  // namespace qm
