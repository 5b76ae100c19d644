#include "files/file_output.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <utility>

#include "files/printable.h"
#include "language/language.h"

namespace kontur {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& path, int error) {
    throw FileWriteError(
        fill(tr("%s: cannot be written (%s)"), {printable(path), std::strerror(error)}));
}

// Every catchable signal whose default action ends the process.
constexpr std::array<int, 4> CAUGHT_SIGNALS = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The temporary files being written, for the signal handler. A signal
// handler can reach only static data, and may only read and write plain
// values and call async-signal-safe functions (unlink, sigaction, raise):
// so this one record is static, holds the names in fixed arrays, and each
// slot is armed and disarmed with the signals blocked, so the handler never
// sees one half made.
struct PendingTemporaries {
    std::array<std::atomic<int>, MAX_FILES_TOGETHER> armed{};  // lock-free: see below
    std::array<std::array<char, PATH_MAX>, MAX_FILES_TOGETHER> names{};
    std::array<struct sigaction, CAUGHT_SIGNALS.size()> previous{};
};
static_assert(std::atomic<int>::is_always_lock_free);  // so also safe from another thread's handler
PendingTemporaries pending;  // NOLINT: see above; used only under write_lock
std::mutex write_lock;       // one write at a time owns the record

std::size_t signal_slot(int signal_number) {
    return static_cast<std::size_t>(
        std::find(CAUGHT_SIGNALS.begin(), CAUGHT_SIGNALS.end(), signal_number) -
        CAUGHT_SIGNALS.begin());
}

// Removes the temporary files, then lets the signal do what it did before:
// the program's own handler is called, an ignored signal stays ignored (the
// handler is not installed then), and the default action ends the process.
void on_signal(int signal_number) {
    const int saved_errno = errno;
    for (std::size_t slot = 0; slot < MAX_FILES_TOGETHER; ++slot)
        if (pending.armed[slot] != 0) {
            unlink(pending.names[slot].data());
            pending.armed[slot] = 0;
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

// The caught signals blocked for the life of the object.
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
        return tr("a folder");
    if (S_ISFIFO(mode))
        return tr("a named pipe (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return tr("a device");
    if (S_ISSOCK(mode))
        return tr("a socket");
    return tr("no regular file");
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

// One file of a write: the name as given (for messages), the file it leads
// to, and what stands there now.
struct Target {
    std::string path;
    fs::path file;
    bool exists = false;
    struct stat status {};
};

// The target of path, refused when it is no regular file or when its
// permissions do not let this user write it (as a shell's "> file" would
// find; root may write a read-only file).
Target target_of(const std::string& path) {
    if (path.empty())
        fail(path, ENOENT);
    Target target{path, followed(path)};
    target.exists = stat(target.file.c_str(), &target.status) == 0;
    if (target.exists && !S_ISREG(target.status.st_mode))
        throw FileWriteError(fill(tr("%s: is %s, not a file; not written, left as it is"),
                                  {printable(path), kind_of(target.status.st_mode)}));
    if (target.exists && faccessat(AT_FDCWD, target.file.c_str(), W_OK, AT_EACCESS) != 0)
        fail(path, errno);
    return target;
}

fs::path folder_of(const Target& target) {
    return target.file.has_parent_path() ? target.file.parent_path() : fs::path(".");
}

constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";

void append_random_letters(std::string& name, std::size_t count, std::mt19937& random) {
    for (std::size_t i = 0; i < count; ++i)
        name += LETTERS[random() % (sizeof LETTERS - 1)];
}

// The temporary's path beside the target: ".kontur-" and six letters, a
// short name, so that any name the folder takes leaves room for it. Where
// that would make the path too long for the system, a name as long as the
// target's own, so the temporary's path is no longer than the target's.
std::string temporary_path(const Target& target, std::mt19937& random) {
    const std::string file = target.file.string();
    const std::size_t name_length = target.file.filename().string().size();
    std::string path = file.substr(0, file.size() - name_length);
    const std::size_t folder_length = path.size();
    path += ".kontur-";
    append_random_letters(path, 6, random);
    if (path.size() < PATH_MAX)
        return path;
    path.resize(folder_length);
    if (name_length > 1)
        path += '.';
    append_random_letters(path, name_length > 1 ? name_length - 1 : 1, random);
    return path;
}

// Gives a new file what the file it replaces had: its owner and group where
// this process may (root may give it away; anyone may give it a group of
// their own), then its permissions. When the group cannot be kept, its
// members' rights are no more than everyone else's, so the new group gains
// nothing the old one had.
void keep_owner_and_mode(int fd, const struct stat& old) {
    mode_t mode = old.st_mode & 07777;
    if (fchown(fd, old.st_uid, old.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        mode = (mode & ~(S_IRWXG | S_ISGID)) | ((mode & S_IRWXO) << 3);
    if (fchmod(fd, mode) != 0) {
        // The file is this process's own; its umask's permissions stay.
    }
}

// Creates the temporary file of target and arms slot with its name. A new
// file gets 0666, so the umask decides; a replacement starts private and
// gets the old file's owner and mode before anything is written.
int create_temporary(const Target& target, std::size_t slot) {
    std::mt19937 random(std::random_device{}());
    const mode_t mode = target.exists ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporary_path(target, random);
        if (name.size() >= PATH_MAX)
            fail(target.path, ENAMETOOLONG);
        const SignalsBlocked blocked;
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            fail(target.path, errno);
        std::memcpy(pending.names[slot].data(), name.c_str(), name.size() + 1);
        pending.armed[slot] = 1;
        if (target.exists)
            keep_owner_and_mode(fd, target.status);
        return fd;
    }
    fail(target.path, EEXIST);
}

// The temporary file of one target: removed again unless it was renamed to
// the target, also when the write fails or throws.
class TemporaryFile {
  public:
    TemporaryFile(const Target& target, std::size_t slot)
        : slot_(slot), fd_(create_temporary(target, slot)) {}
    ~TemporaryFile() {
        if (fd_ >= 0)
            close(fd_);
        const SignalsBlocked blocked;
        if (pending.armed[slot_] != 0)
            unlink(pending.names[slot_].data());
        pending.armed[slot_] = 0;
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
        if (pending.armed[slot_] == 0)
            return EINTR;  // a signal's handler removed it
        if (std::rename(pending.names[slot_].data(), target.c_str()) != 0)
            return errno;
        pending.armed[slot_] = 0;
        return 0;
    }

  private:
    std::size_t slot_;
    int fd_;
};

// Writes the pieces into the temporary file, syncs and closes it.
void fill_temporary(const Target& target, TemporaryFile& temporary,
                    const std::function<bool(std::string_view& piece)>& next_piece) {
    std::string_view piece;
    while (next_piece(piece))
        if (!write_all(temporary.fd(), piece))
            fail(target.path, errno != 0 ? errno : EIO);
    if (fsync(temporary.fd()) != 0)
        fail(target.path, errno);
    if (temporary.close_file() != 0)
        fail(target.path, errno);
}

// Syncs the folder, so the rename itself survives a crash; a folder that
// cannot be opened for that is no reason to fail a written file.
void sync_folder(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Where the writer puts what it writes to name: the file its links lead to,
// named by its folder as the kernel finds it (each link and ".." in the
// order they stand, so "dl/../k" is beside dl's target) and its own name.
fs::path where_written(const std::string& name) {
    fs::path file(name);
    try {
        file = followed(name);
    } catch (const FileWriteError&) {
        // A loop of links: the name itself, which the writer refuses anyway.
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::array<char, PATH_MAX> real{};
    if (realpath(folder.c_str(), real.data()) != nullptr)
        return fs::path(real.data()) / file.filename();
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    return (error ? file : absolute).lexically_normal();
}

}  // namespace

void write_file_in_pieces(const std::string& path,
                          const std::function<bool(std::string_view& piece)>& next_piece) {
    const Target target = target_of(path);
    const std::lock_guard<std::mutex> lock(write_lock);
    const SignalGuard guard;
    TemporaryFile temporary(target, 0);
    fill_temporary(target, temporary, next_piece);
    if (const int error = temporary.move_to(target.file); error != 0)
        fail(path, error);
    sync_folder(folder_of(target));
}

void write_files_together(const std::vector<FileToWrite>& files) {
    if (files.size() > MAX_FILES_TOGETHER)
        throw std::length_error("write_files_together: too many files");
    // Every target is checked before anything is written.
    std::vector<Target> targets;
    for (const FileToWrite& file : files)
        targets.push_back(target_of(file.path));
    const std::lock_guard<std::mutex> lock(write_lock);
    const SignalGuard guard;
    std::vector<std::unique_ptr<TemporaryFile>> temporaries;
    for (std::size_t i = 0; i < files.size(); ++i) {
        temporaries.push_back(std::make_unique<TemporaryFile>(targets[i], i));
        bool given = false;
        fill_temporary(targets[i], *temporaries[i], [&](std::string_view& piece) {
            piece = files[i].content;
            return !std::exchange(given, true);
        });
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const int error = temporaries[i]->move_to(targets[i].file); error != 0) {
            // The files made new so far go again; a replaced one cannot be
            // given its old content back.
            for (std::size_t k = 0; k < i; ++k)
                if (!targets[k].exists)
                    unlink(targets[k].file.c_str());
            fail(files[i].path, error);
        }
    }
    for (const Target& target : targets)
        sync_folder(folder_of(target));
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
    return where_written(a) == where_written(b);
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
