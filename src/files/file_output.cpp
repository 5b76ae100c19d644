#include "files/file_output.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

#include "files/printable.h"

namespace kontur {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& path, int error) {
    throw FileWriteError(printable(path) + ": kann nicht geschrieben werden (" +
                         std::strerror(error) + ")");
}

// The temporary file being written, for the signal handler. A signal handler
// can reach only static data, and may only read and write plain values and
// call async-signal-safe functions (unlink, sigaction, raise): so this one
// record is static, holds the name in a fixed array, and is armed and
// disarmed with the signals blocked, so the handler never sees it half made.
struct PendingTemporary {
    std::atomic<int> armed = 0;  // lock-free, so also safe from another thread's handler
    std::array<char, PATH_MAX> name{};
    struct sigaction previous[2]{};
};
static_assert(std::atomic<int>::is_always_lock_free);
PendingTemporary pending;  // NOLINT: see above; used only under write_lock
std::mutex write_lock;     // one write at a time owns the record

constexpr std::array<int, 2> CAUGHT_SIGNALS = {SIGINT, SIGTERM};

int signal_slot(int signal_number) {
    return signal_number == SIGINT ? 0 : 1;
}

// Removes the temporary file, then lets the signal do what it did before:
// the program's own handler is called, an ignored signal stays ignored (the
// handler is not installed then), and the default action ends the process.
void on_signal(int signal_number) {
    const int saved_errno = errno;
    if (pending.armed != 0) {
        unlink(pending.name.data());
        pending.armed = 0;
    }
    const struct sigaction& before = pending.previous[signal_slot(signal_number)];
    if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_DFL) {
        sigaction(signal_number, &before, nullptr);
        raise(signal_number);  // delivered once this handler returns
    } else if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
        before.sa_sigaction(signal_number, nullptr, nullptr);
    } else if (before.sa_handler != SIG_IGN && before.sa_handler != SIG_DFL) {
        before.sa_handler(signal_number);
    }
    errno = saved_errno;
}

// SIGINT and SIGTERM blocked for the life of the object.
class SignalsBlocked {
  public:
    SignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int signal_number : CAUGHT_SIGNALS)
            sigaddset(&set, signal_number);
        pthread_sigmask(SIG_BLOCK, &set, &before_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

  private:
    sigset_t before_;
};

// The signal handler in place for the life of the object, the earlier
// handlers back afterwards.
class SignalGuard {
  public:
    SignalGuard() {
        for (int signal_number : CAUGHT_SIGNALS) {
            struct sigaction& before = pending.previous[signal_slot(signal_number)];
            sigaction(signal_number, nullptr, &before);
            if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN)
                continue;
            struct sigaction action {};
            action.sa_handler = on_signal;
            sigfillset(&action.sa_mask);
            sigaction(signal_number, &action, nullptr);
        }
    }
    ~SignalGuard() {
        for (int signal_number : CAUGHT_SIGNALS)
            sigaction(signal_number, &pending.previous[signal_slot(signal_number)], nullptr);
    }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;
};

// What a name that exists and is no regular file is, for the message.
const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode))
        return "ein Ordner";
    if (S_ISFIFO(mode))
        return "eine benannte Pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "ein Ger\xC3\xA4t";
    if (S_ISSOCK(mode))
        return "ein Socket";
    return "keine gew\xC3\xB6hnliche Datei";
}

// The file path names once its symbolic links are followed: the link's
// target, relative to the link's folder, as often as it is a link again.
fs::path followed(const std::string& path) {
    constexpr int MAX_LINKS = 40;  // the kernel's own limit
    fs::path name(path);
    for (int hop = 0; hop <= MAX_LINKS; ++hop) {
        struct stat status {};
        if (lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return name;
        std::array<char, PATH_MAX> target{};
        const ssize_t length = readlink(name.c_str(), target.data(), target.size() - 1);
        if (length < 0)
            fail(path, errno);
        const fs::path next(std::string(target.data(), static_cast<std::size_t>(length)));
        name = next.is_absolute() ? next : name.parent_path() / next;
    }
    fail(path, ELOOP);
}

void refuse_if_not_regular(const std::string& path, const fs::path& target) {
    struct stat status {};
    if (stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        throw FileWriteError(printable(path) + ": ist " + kind_of(status.st_mode) +
                             ", keine Datei; nicht geschrieben, bleibt unver\xC3\xA4ndert");
}

// A short name, so that any name the folder takes for the target leaves room
// for the temporary one beside it.
std::string temporary_name(std::mt19937& random) {
    constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".kontur-";
    for (int i = 0; i < 6; ++i)
        name += LETTERS[random() % (sizeof LETTERS - 1)];
    return name;
}

// Creates the temporary file in folder and arms the record with its name.
// Mode 0666 lets the umask decide the permissions, as for any new file.
int create_temporary(const std::string& path, const fs::path& folder) {
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = (folder / temporary_name(random)).string();
        if (name.size() >= pending.name.size())
            fail(path, ENAMETOOLONG);
        const SignalsBlocked blocked;
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            fail(path, errno);
        std::memcpy(pending.name.data(), name.c_str(), name.size() + 1);
        pending.armed = 1;
        return fd;
    }
    fail(path, EEXIST);
}

// The temporary file of one write: removed again unless it was renamed to
// the target, also when the write fails or throws.
class TemporaryFile {
  public:
    TemporaryFile(const std::string& path, const fs::path& folder)
        : fd_(create_temporary(path, folder)) {}
    ~TemporaryFile() {
        if (fd_ >= 0)
            close(fd_);
        const SignalsBlocked blocked;
        if (pending.armed != 0)
            unlink(pending.name.data());
        pending.armed = 0;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    int close_file() {
        const int result = close(fd_);
        fd_ = -1;
        return result;
    }
    // Renames the file to target; 0 or the errno value of the failure.
    int move_to(const fs::path& target) {
        const SignalsBlocked blocked;
        if (pending.armed == 0)
            return EINTR;  // a signal's handler removed it
        if (std::rename(pending.name.data(), target.c_str()) != 0)
            return errno;
        pending.armed = 0;
        return 0;
    }

  private:
    int fd_;
};

// Syncs the folder, so the rename itself survives a crash; a folder that
// cannot be opened for that is no reason to fail a written file.
void sync_folder(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The path as the file system resolves it, as far as it exists. Made
// absolute first: a relative name whose first part does not exist would be
// left as it is.
fs::path resolved(const std::string& name) {
    std::error_code error;
    const fs::path absolute = fs::absolute(name, error).lexically_normal();
    if (error)
        return fs::path(name).lexically_normal();
    fs::path path = fs::weakly_canonical(absolute, error);
    return error ? absolute : path;
}

}  // namespace

void write_file_in_pieces(const std::string& path,
                          const std::function<bool(std::string_view& piece)>& next_piece) {
    if (path.empty())
        fail(path, ENOENT);
    const fs::path target = followed(path);
    refuse_if_not_regular(path, target);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    const std::lock_guard<std::mutex> lock(write_lock);
    const SignalGuard guard;
    TemporaryFile temporary(path, folder);
    std::string_view piece;
    while (next_piece(piece))
        if (!write_all(temporary.fd(), piece))
            fail(path, errno != 0 ? errno : EIO);
    if (fsync(temporary.fd()) != 0)
        fail(path, errno);
    if (temporary.close_file() != 0)
        fail(path, errno);
    if (const int error = temporary.move_to(target); error != 0)
        fail(path, error);
    sync_folder(folder);
}

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool name_the_same_file(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return resolved(a) == resolved(b);
}

void write_file_whole(const std::string& path, const std::string& content) {
    bool given = false;
    write_file_in_pieces(path, [&](std::string_view& piece) {
        if (given)
            return false;
        piece = content;
        given = true;
        return true;
    });
}

}  // namespace kontur
