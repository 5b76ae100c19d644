/*
 * Starts a child with its output and error streams on two pipes, and reads both in one poll loop
 * until both close or the deadline passes. Reading them together matters: a child blocked on a
 * full error pipe would never finish its output. The child is then reaped, after a kill if time
 * ran out, and its exit status is kept only if it ended normally in time.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>

namespace kontur::testing {

namespace {

// Reads what is there; false once the pipe has been closed.
bool drain(int fd, std::string& into) {
    std::array<char, 4096> buffer;
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n <= 0)
        return false;
    into.append(buffer.data(), static_cast<std::size_t>(n));
    return true;
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv, double timeout_seconds) {
    ProcessResult result;
    int out_pipe[2], err_pipe[2];
    // Close-on-exec removes the child's own pipe descriptors at execvp; the dup2 copies don't
    // carry the flag and stay open as its standard streams.
    if (pipe2(out_pipe, O_CLOEXEC) != 0)
        return result;
    if (pipe2(err_pipe, O_CLOEXEC) != 0) {
        close(out_pipe[0]);
        close(out_pipe[1]);
        return result;
    }
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        execvp(args[0], args.data());
        _exit(127);
    }
    // The parent must give up its write ends, or the pipes would never report their end and the
    // loop would run until the deadline.
    close(out_pipe[1]);
    close(err_pipe[1]);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_seconds);
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    // A failed fork skips the loop but still reaches the closing of both read ends.
    bool timed_out = child < 0;
    while (!timed_out && (fds[0].fd >= 0 || fds[1].fd >= 0)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(fds, 2, static_cast<int>(left.count())) == 0) {
            timed_out = true;
            break;
        }
        for (int i = 0; i < 2; ++i)
            if (fds[i].fd >= 0 && fds[i].revents != 0 && !drain(fds[i].fd, *sinks[i])) {
                close(fds[i].fd);
                // poll ignores negative descriptors, so the other pipe can go on alone.
                fds[i].fd = -1;
            }
    }
    for (const pollfd& p : fds)
        if (p.fd >= 0)
            close(p.fd);
    if (child < 0)
        return result;
    // Must come before waitpid, which would otherwise wait for a child that is still running.
    if (timed_out)
        kill(child, SIGKILL);
    int raw = 0;
    waitpid(child, &raw, 0);
    if (!timed_out && WIFEXITED(raw))
        result.status = WEXITSTATUS(raw);
    return result;
}

ProcessResult run_calc(const std::vector<std::string>& arguments, double timeout_seconds) {
    std::vector<std::string> argv = {KONTUR_CALC};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_process(argv, timeout_seconds);
}

}  // namespace kontur::testing
