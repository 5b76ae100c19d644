// The command lines of kontur and kontur-replay: --help and --version answer on
// standard output and end; anything else the programs do not take is refused
// with one line and status 2; kontur without a display says so and ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/process.h"

namespace {

using kontur::testing::ProcessResult;
using kontur::testing::run_process;

int line_count(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

struct Programs {
    std::vector<std::string> names;
    Programs() {
        names.push_back(KONTUR_REPLAY);
#ifdef KONTUR_PROGRAM
        names.push_back(KONTUR_PROGRAM);
#endif
    }
};

std::string base_name(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    for (const std::string& program : Programs().names) {
        const std::string name = base_name(program);
        const ProcessResult version = run_process({program, "--version"});
        EXPECT_EQ(version.status, 0) << name;
        EXPECT_EQ(version.out, name + " 1.0.0\n");
        EXPECT_EQ(version.err, "") << name;

        const ProcessResult help = run_process({program, "--help"});
        EXPECT_EQ(help.status, 0) << name;
        EXPECT_EQ(help.err, "") << name;
        EXPECT_EQ(help.out.rfind("Usage: " + name + " ", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("Exit status"), std::string::npos) << help.out;
    }
}

TEST(CommandLine, KonturHelpNamesTheKeysAndWhereTheFontIsLookedFor) {
#ifndef KONTUR_PROGRAM
    GTEST_SKIP() << "built without the SDL program";
#else
    const ProcessResult help = run_process({KONTUR_PROGRAM, "--help"});
    for (const char* part :
         {"  1  ", "  4  ", "  D  ", "  W  ", "  V  ", "  N  ", "  E  ", "Alt+Enter", "Ctrl+S",
          "--save-dir DIR", "./ALPHAW.WRT\n", "/share/kontur/ALPHAW.WRT\n"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part << " in\n" << help.out;
#endif
}

TEST(CommandLine, WhatTheProgramsDoNotTakeIsRefusedInOneLine) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"--help=yes"}, "unknown option --help=yes"},
    };
    for (const std::string& program : Programs().names)
        for (const auto& c : cases) {
            std::vector<std::string> argv = {program};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            const ProcessResult run = run_process(argv);
            EXPECT_EQ(run.status, 2) << program << ' ' << c.args[0];
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            // kontur says it in one line; the replay tool adds its usage line
            EXPECT_LE(line_count(run.err), 2) << run.err;
        }
#ifdef KONTUR_PROGRAM
    // Checked before any window opens: where Ctrl+S would save must be a folder.
    const struct {
        std::vector<std::string> args;
        std::string named;
    } refused[] = {
        {{"data.txt"}, "data.txt"},
        {{"--save-dir"}, "--save-dir needs a folder"},
        {{"--save-dir", "/no/such/folder"}, "/no/such/folder"},
        {{"--save-dir", KONTUR_SOURCE_DIR "/README.md"}, "README.md"},
        {{"--save-dir", "a\x1b[2Jb"}, "a\\x1B[2Jb"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> argv = {KONTUR_PROGRAM};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProcessResult run = run_process(argv);
        EXPECT_EQ(run.status, 2) << c.args.back();
        EXPECT_EQ(line_count(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
#endif
}

TEST(CommandLine, KonturWithoutADisplaySaysSoAndEndsWithOne) {
#ifndef KONTUR_PROGRAM
    GTEST_SKIP() << "built without the SDL program";
#else
    // Without a display SDL would fall back to drawing into memory, and the
    // program would wait for ever in a window nobody sees. The time-out only
    // keeps such a fault from hanging the test.
    const ProcessResult run = run_process(
        {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", KONTUR_PROGRAM},
        10);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kontur: found no display to open a window on\n");
    EXPECT_EQ(run.out, "");
#endif
}

}  // namespace
