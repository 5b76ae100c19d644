#include "support/full_disk.h"

#include <csignal>

#include "files/file_output.h"

namespace kontur::testing {

std::string write_error_with_room_for(std::size_t bytes, const std::function<void()>& write) {
    // Without the signal a write past the limit fails instead of ending the process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit room{bytes, before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &room);
    std::string message;
    try {
        write();
    } catch (const FileWriteError& error) {
        message = error.what();
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    return message;
}

}  // namespace kontur::testing
