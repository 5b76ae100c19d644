// Quietens SDL's back ends while they probe: some print diagnostics on standard
// error (no sound device, no Wayland socket), which a user would take for a
// failure of the program, which says itself what went wrong.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace kontur {

// Runs f with standard error sent to /dev/null and gives back its result.
template <typename F>
auto with_quiet_stderr(F f) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
        dup2(null_fd, STDERR_FILENO);
        close(null_fd);
    }
    auto result = f();
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    return result;
}

}  // namespace kontur
