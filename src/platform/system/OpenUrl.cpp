#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/system/System.h"

namespace qm {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

bool ReadAll(int fd, void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t count = ::read(fd, bytes + got, size - got);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        got += static_cast<std::size_t>(count);
    }
    return true;
}

std::function<bool(const std::string&)>& Launcher() {
    static std::function<bool(const std::string&)> launcher;
    return launcher;
}

}  // namespace

std::optional<std::vector<std::string>> System::BrowserCommand(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return std::nullopt;
    if (rest.empty()) return std::nullopt;
    // A well-formed address has no raw spaces or control bytes; one that does
    // came from somewhere it should not have.
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return std::nullopt;
    }
    return std::vector<std::string>{"xdg-open", std::string(url)};
}

void System::SetUrlLauncher(std::function<bool(const std::string& address)> launcher) {
    Launcher() = std::move(launcher);
}

std::optional<std::string> System::LocalPageAddress(const std::filesystem::path& page) {
    std::error_code error;
    if (!page.is_absolute() || !std::filesystem::is_regular_file(page, error)) return std::nullopt;
    std::string extension = page.extension().string();
    for (char& c : extension) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (extension != ".html" && extension != ".htm") return std::nullopt;
    // Everything but the unreserved characters and the separators is escaped,
    // so a space or a '#' in a folder name stays part of the path.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (unsigned char c : page.lexically_normal().string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            address += static_cast<char>(c);
        } else {
            address += '%';
            address += kHex[c >> 4];
            address += kHex[c & 15];
        }
    }
    return address;
}

bool System::OpenLocalPage(const std::filesystem::path& page) {
    const std::optional<std::string> address = LocalPageAddress(page);
    if (!address) {
        Log::Error("System::OpenLocalPage: refused '" + page.string() +
                   "'; only existing .html and .htm files given by absolute path are opened");
        return false;
    }
    return Launch(*address);
}

bool System::OpenURL(std::string_view url) {
    if (!BrowserCommand(url)) {
        Log::Error("System::OpenURL: refused '" + std::string(url) +
                   "'; only http:// and https:// addresses without spaces or control characters are opened");
        return false;
    }
    return Launch(std::string(url));
}

bool System::Launch(const std::string& url) {
    if (Launcher()) {
        if (Launcher()(url)) return true;
        Log::Error("System: the desktop's launcher could not open '" + url + "'");
        return false;
    }
    const std::vector<std::string> command{"xdg-open", url};

    // Everything the children need is built before fork: after it, in a
    // program with threads, only async-signal-safe calls are allowed.
    std::vector<char*> argv;
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        Log::Error("System::OpenURL: cannot open '" + std::string(url) + "': pipe: " + std::strerror(errno));
        return false;
    }

    // Fork twice so xdg-open belongs to init, not to the game: nobody has to
    // wait for it, and it leaves no zombie. The pipe closes on a successful
    // exec; if the second fork or the exec fails, its errno is written into it first.
    const pid_t child = ::fork();
    const int forkError = errno;
    if (child == 0) {
        ::close(pipeEnds[0]);
        const pid_t grandchild = ::fork();
        if (grandchild > 0) ::_exit(0);
        if (grandchild == 0) {
            ::setsid();
            ::execvp(argv[0], argv.data());
        }
        // Here only when the second fork or the exec failed.
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        Log::Error("System::OpenURL: cannot open '" + std::string(url) +
                   "': fork: " + std::strerror(forkError));
        return false;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    int execError = 0;
    const bool execFailed = ReadAll(pipeEnds[0], &execError, sizeof execError);
    ::close(pipeEnds[0]);
    if (execFailed) {
        Log::Error("System::OpenURL: cannot open '" + std::string(url) +
                   "': cannot run xdg-open: " + std::strerror(execError));
        return false;
    }
    return true;
}

}  // namespace qm
