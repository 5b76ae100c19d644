// Writing a finished file (a drawing, a report, a picture) without ever
// leaving half of it, and without harming what stands at its name.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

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
// followed: the file it names is replaced and the link stays. A path that
// exists and is not a regular file (a folder, a FIFO, a device, a socket) is
// refused and left as it is. The new file's permissions follow the umask.
// SIGINT or SIGTERM during the write removes the temporary file before the
// signal takes its course. Throws FileWriteError.
void write_file_whole(const std::string& path, const std::string& content);

// The same, with the content handed over in pieces: next_piece is called
// until it returns false, and each piece it leaves in its argument is
// written before the next call (so it may view a buffer the next call reuses).
void write_file_in_pieces(const std::string& path,
                          const std::function<bool(std::string_view& piece)>& next_piece);

// Whether two names lead to one file: the same path once both are made
// absolute, their existing folders' links resolved and "." and ".." taken
// out, or the same existing file (a hard or symbolic link to it).
bool name_the_same_file(const std::string& a, const std::string& b);

// Writes all of text to fd, going on after a signal interrupts a write;
// false when fd takes no more (errno says why).
bool write_all(int fd, std::string_view text);

}  // namespace kontur
