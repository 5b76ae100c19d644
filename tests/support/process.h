// Test support: runs a program as a child process and collects what it says.
#pragma once

#include <string>
#include <vector>

namespace kontur::testing {

struct ProcessResult {
    int status = -1;  // exit status; -1 when it was killed, did not end in time or did not start
    std::string out, err;
};

// Runs argv[0] (looked up in PATH) with the arguments argv[1...], standard input
// empty, and waits at most timeout_seconds before killing it.
ProcessResult run_process(const std::vector<std::string>& argv, double timeout_seconds = 20);

// The build's kontur-calc with these arguments.
ProcessResult run_calc(const std::vector<std::string>& arguments, double timeout_seconds = 20);

}  // namespace kontur::testing
