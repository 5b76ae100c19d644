// Writing a finished file (a drawing, a report, a picture) without ever
// leaving half of it, and without harming what stands at its name.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kontur {

// A file that could not be written; what() names it (its control characters
// escaped) and says why.
class FileWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes content to path so that path holds either its old content or all of
// the new: a temporary file with a short name is created (exclusively) in
// path's folder, written, synced and renamed over path. A symbolic link is
// followed: the file it names is replaced and the link stays. A hard link is
// not followed: the name gets a new file, and the file's other names keep
// the old content. A path that exists and is not a regular file (a folder, a
// FIFO, a device, a socket), or that this user's permissions do not let it
// write, is refused and left as it is. A replaced file keeps its permissions
// and, where this process may give them, its owner and group (when the group
// cannot be kept, the group gets no more rights than everyone else); a new
// file's permissions follow the umask. SIGINT, SIGTERM, SIGHUP or SIGQUIT
// during the write removes the temporary file before the signal takes its
// course. Where the usual temporary name would make a path too long for the
// system, the temporary gets a name as long as the target's. Throws
// FileWriteError.
void write_file_whole(const std::string& path, const std::string& content);

// The same, with the content handed over in pieces: next_piece is called
// until it returns false, and each piece it leaves in its argument is
// written before the next call (so it may view a buffer the next call reuses).
void write_file_in_pieces(const std::string& path,
                          const std::function<bool(std::string_view& piece)>& next_piece);

// One file of write_files_together.
struct FileToWrite {
    std::string path;
    std::string_view content;
};
inline constexpr std::size_t MAX_FILES_TOGETHER = 8;

// Writes up to MAX_FILES_TOGETHER files as one: every target is checked and
// every content written to its temporary file before the first is renamed,
// so a file that cannot be written (a full disk) leaves all of them as they
// were; the error names that file.
void write_files_together(const std::vector<FileToWrite>& files);

// Whether two names lead to one file: the same existing file (by device and
// inode, so also through a symbolic or hard link), or, for a file that does
// not exist yet, the same name in the same folder once the links are
// followed and the folder is resolved as the kernel resolves it ("dl/../k"
// lies beside the folder dl links to, not beside dl).
bool name_the_same_file(const std::string& a, const std::string& b);

// Writes all of text to fd, going on after a signal interrupts a write;
// false when fd takes no more (errno says why).
bool write_all(int fd, std::string_view text);

}  // namespace kontur
