// Writing a finished drawing to its file without ever leaving half of it.
#pragma once

#include <stdexcept>
#include <string>

namespace kontur {

// A file that could not be written; what() names it and says why.
class FileWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes content to a temporary file beside path and renames it to path, so
// path holds either its old content or all of the new. The new file gets the
// permissions a newly created file would get. Throws FileWriteError.
void write_file_whole(const std::string& path, const std::string& content);

// Whether two names lead to one file: the same path once both are made
// absolute, their existing folders' links resolved and "." and ".." taken
// out, or the same existing file (a hard or symbolic link to it).
bool name_the_same_file(const std::string& a, const std::string& b);

}  // namespace kontur
