#include "export/file_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kontur {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
    throw FileWriteError(path + ": kann nicht geschrieben werden (" + std::strerror(error) + ")");
}

// The permissions open() with 0666 would give under the process's umask.
mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool write_all(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The path as the file system resolves it, as far as it exists. Made
// absolute first: a relative name whose first part does not exist would be
// left as it is.
std::filesystem::path resolved(const std::string& name) {
    std::error_code error;
    const std::filesystem::path absolute =
        std::filesystem::absolute(name, error).lexically_normal();
    if (error)
        return std::filesystem::path(name).lexically_normal();
    std::filesystem::path path = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute : path;
}

}  // namespace

bool name_the_same_file(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return resolved(a) == resolved(b);
}

void write_file_whole(const std::string& path, const std::string& content) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // Appended: GCC 12 warns falsely (-Wrestrict) about a literal before a temporary.
    std::string hidden_name(1, '.');
    hidden_name += target.filename().string();
    hidden_name += ".XXXXXX";
    std::string pattern = (folder / hidden_name).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        fail(path, errno);
    const std::string temporary(name.data());
    int error = 0;
    errno = 0;
    if (fchmod(fd, new_file_mode()) != 0 || !write_all(fd, content) || fsync(fd) != 0)
        error = errno != 0 ? errno : EIO;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        std::remove(temporary.c_str());
        fail(path, error);
    }
}

}  // namespace kontur
