// The replay tool as other tools use it: its steps, events, files and exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/process.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;

// The status starts at -1, which no expectation here accepts.
struct ReplayRun {
    int status = -1;
    std::string out;
};

// Each test passes a name of its own, so tests running at the same time do not share a folder.
fs::path fresh_dir(const std::string& name) {
    return kontur::testing::fresh_scratch_folder("replay-" + name);
}

// Runs the tool; out holds standard error and, unless stdout_to names a file
// for it, standard output.
ReplayRun replay(const std::string& arguments, const std::string& stdout_to = "") {
    // The order of the redirections matters: 2>&1 first ties standard error to the captured
    // stream, and only then is standard output sent to the file. The other way round both would go
    // to the file. The shell splits arguments at blanks, so one string can carry several of them.
    const std::string command = std::string(KONTUR_REPLAY) + " " + arguments + " 2>&1" +
                                (stdout_to.empty() ? "" : " >" + stdout_to);
    const kontur::testing::ProcessResult result =
        kontur::testing::run_process({"sh", "-c", command});
    return {result.status, result.out};
}

// Each call replaces script.txt in the folder, so a script must have been run before the next one
// is written.
fs::path write_script(const fs::path& dir, const std::string& text) {
    const fs::path file = dir / "script.txt";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the tool reads it.
    std::ofstream(file) << text;
    return file;
}

TEST(Replay, NoSolutionDemoWritesItsShotAndEnds) {
    const fs::path dir = fresh_dir("demo");
    const ReplayRun run =
        replay("--out " + dir.string() + " " + KONTUR_SOURCE_DIR + "/data/demo/no_solution.txt");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "shot no_solution\nbeep\nexit\n");
    ASSERT_TRUE(fs::exists(dir / "no_solution.png"));
    std::ifstream text(dir / "no_solution.txt");
    std::string line;
    // Leaves the twelfth line in line, the text of screen row 12.
    for (int row = 1; row <= 12; ++row)
        std::getline(text, line);
    EXPECT_EQ(line.substr(27, 23), "Es gibt keine L\xC3\xB6sung !");
    std::ifstream png(dir / "no_solution.png", std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    // A PNG file starts with a non-ASCII byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST(Replay, TypedAheadKeysAreFlushedAndEndIsReported) {
    const fs::path dir = fresh_dir("ahead");
    const ReplayRun run = replay(write_script(dir, "ahead abc\nkey Enter\n").string());
    EXPECT_EQ(run.status, 0);
    // Three keys were typed ahead, so three are reported as flushed.
    EXPECT_EQ(run.out.substr(0, 8), "flush 3\n");
    // A script that runs out reports "end"; the demo above, where the program itself stops,
    // reports "exit".
    EXPECT_EQ(run.out.substr(run.out.size() - 4), "end\n");
}

TEST(Replay, BadScriptsAndArgumentsExitWithTwo) {
    const fs::path dir = fresh_dir("bad");
    const struct {
        std::string script, message;
    } cases[] = {{"key Enter\n\nkey Nonsense\n", "line 3"},
                 {"# fine\nwiggle 3\n", "line 2"},
                 {"shot ../x\n", "line 1"},
                 {"key Enter\nshot a\tb\n", "line 2"},
                 {std::string("shot a\0b\n", 8), "line 1"},
                 {"shot a\x7F\n", "line 1"},
                 {"type\n", "line 1"},
                 {"type 2\xE2\x82\xAC\n", "line 1: cannot type '\xE2\x82\xAC': U+20AC"},
                 {"ahead \xC3\xA4x\xE2\x82\xAC\n", "U+20AC"},
                 {"type a\xFF\n", "byte 0xFF is not UTF-8"},
                 {"type a\xC3\n", "byte 0xC3 is not UTF-8"}};
    for (const auto& c : cases) {
        const ReplayRun run = replay(write_script(dir, c.script).string());
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
    // Wrong usage and unreadable scripts share status 2 with bad scripts; status 1 is kept for
    // output that cannot be written.
    EXPECT_EQ(replay("").status, 2);
    EXPECT_EQ(replay("--out").status, 2);
    EXPECT_EQ(replay((dir / "missing.txt").string()).status, 2);
    EXPECT_EQ(replay("--bogus x").status, 2);
    const ReplayRun folder = replay(dir.string());
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.out.find("is a folder"), std::string::npos) << folder.out;
}

// A shot that cannot be written ends the run as a fault: an event line,
// one message, status 1; a shot that replaces a file keeps its permissions.
TEST(Replay, AShotThatCannotBeWrittenIsAFault) {
    const fs::path dir = fresh_dir("shot-fault");
    const fs::path script = write_script(dir, "shot first\nkey Enter\n");
    // A folder under the shot's name makes the write fail whatever rights the user running the
    // test has.
    fs::create_directory(dir / "first.png");
    // In German, the wording the other programs' tests check too.
    const kontur::testing::ProcessResult run = kontur::testing::run_process(
        {"env", "LANGUAGE=de", KONTUR_REPLAY, "--out", dir.string(), script.string()});
    EXPECT_EQ(run.status, 1);
    const std::string message = (dir / "first.png").string() +
                                ": ist ein Ordner, keine Datei; nicht geschrieben, bleibt "
                                "unver\xC3\xA4ndert";
    // run_process is called directly here, without the 2>&1 of replay(), so the event line and the
    // message can be checked on their separate streams.
    EXPECT_EQ(run.out, "fault " + message + "\n");
    EXPECT_EQ(run.err, "kontur-replay: " + message + "\n");

    // Removes the folder, which works only while it is empty.
    fs::remove(dir / "first.png");
    for (const char* file : {"first.png", "first.txt"}) {
        std::ofstream(dir / file) << "old";
        // Owner-only rights differ from what a new file gets under a usual umask, so a replacement
        // that lost the old permissions would show.
        fs::permissions(dir / file, fs::perms::owner_read | fs::perms::owner_write);
    }
    const kontur::testing::ProcessResult again =
        kontur::testing::run_process({KONTUR_REPLAY, "--out", dir.string(), script.string()});
    EXPECT_EQ(again.status, 0) << again.err;
    for (const char* file : {"first.png", "first.txt"})
        EXPECT_EQ(fs::status(dir / file).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
}

TEST(Replay, EventLinesThatCannotBeWrittenEndWithOne) {
    const fs::path dir = fresh_dir("full");
    // On Linux every write to /dev/full fails for lack of space. Standard error is still captured,
    // so out holds the tool's message.
    const ReplayRun run = replay(write_script(dir, "key Enter\n").string(), "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("cannot write the event lines"), std::string::npos) << run.out;
}

}  // namespace
