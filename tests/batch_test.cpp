// kontur-calc --batch: every computed line gives what a single calculation of
// the same values gives, refused lines are named and left out, and the
// memory stays the same however long the input is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/german_messages.h"
#include "support/json_text.h"
#include "support/process.h"
#include "support/scratch.h"

namespace kontur {
namespace {

// The messages are checked in their German wording.
const auto* const GERMAN = ::testing::AddGlobalTestEnvironment(new testing::GermanMessages);

namespace fs = std::filesystem;

testing::ProcessResult calc(const std::vector<std::string>& arguments) {
    return testing::run_calc(arguments, 60);
}

// kontur-calc --batch over a file holding text.
testing::ProcessResult batch(const std::string& name, const std::string& text,
                             const std::vector<std::string>& options) {
    const fs::path file = testing::fresh_scratch_folder("batch-" + name) / "in.csv";
    // Binary mode keeps "\r" and a missing last line end exactly as the test wrote them. The
    // unnamed stream is destroyed at the end of this statement, so the file is flushed and closed
    // before the program reads it.
    std::ofstream(file, std::ios::binary) << text;
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"--batch", file.string()});
    return calc(arguments);
}

// A final "\n" adds no empty last line, and a last line without one still counts: "a\nb\n" and
// "a\nb" both give two lines. A "\r" stays in its line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// A line of a batch file and the single calculation it stands for: the
// command line's arguments, or none when the line is refused or skipped.
struct BatchLine {
    // The line without its "\n", which batch_text puts between lines; the "\r" of a CR LF ending
    // belongs to the text.
    std::string text;
    std::vector<std::string> single;  // empty: refused (or skipped, when refused is false)
    bool refused = false;
};

// Splits at white space only and knows no quotes, so a single argument cannot hold a blank. A
// decimal comma is no separator here: "0 0 2,5" gives three arguments, the last "2,5".
std::vector<std::string> args(const std::string& words) {
    std::vector<std::string> split;
    std::istringstream in(words);
    std::string word;
    while (in >> word)
        split.push_back(word);
    return split;
}

// The shared table of the drawings' clients as batch lines: "--mode M" and
// "--sectors A B" become the columns a1, a2 and mode.
std::vector<BatchLine> client_table_lines() {
    std::ifstream in(std::string(KONTUR_SOURCE_DIR) + "/tests/export/inputs.txt");
    std::vector<BatchLine> lines;
    std::string row;
    while (std::getline(in, row)) {
        // What stands before the bar is dropped; the command line's words follow it.
        const auto bar = row.find('|');
        if (row.empty() || row[0] == '#' || bar == std::string::npos)
            continue;
        const std::vector<std::string> words = args(row.substr(bar + 1));
        // The values for a row that names no sectors or mode. They go into the batch line and into
        // the single calculation alike, so the comparison does not rest on the program's own
        // defaults.
        std::string a1 = "60", a2 = "60", mode = "0";
        std::vector<std::string> values;
        for (std::size_t i = 0; i < words.size(); ++i) {
            // The ++i steps over an option's value, which would otherwise be taken for a
            // coordinate or radius as well.
            if (words[i] == "--mode")
                mode = words[++i];
            else if (words[i] == "--sectors") {
                a1 = words[++i];
                a2 = words[++i];
            } else
                values.push_back(words[i]);
        }
        // The command line's order is also the column order of a batch without a header: "0 0 2 10
        // 0 2 8" becomes "0,0,2,10,0,2,8," and then "60,60,0". Nothing is quoted here, so the
        // shared table's numbers need a decimal point; a comma would split one into two columns.
        std::string text;
        for (const std::string& value : values)
            text += value + ",";
        lines.push_back(
            {text + a1 + "," + a2 + "," + mode, [&] {
                 std::vector<std::string> single = {"--sectors", a1, a2, "--mode", mode};
                 single.insert(single.end(), values.begin(), values.end());
                 return single;
             }()});
    }
    return lines;
}

// Mixes skipped, computed and refused lines in one file, so that the line numbers are also checked
// across lines that give no output. Quotes let a field hold a decimal comma, an empty a1 stands
// for 60 degrees, and a line with a1 but no a2 column is refused.
std::vector<BatchLine> batch_table() {
    std::vector<BatchLine> lines = {
        {"# a comment, then a blank line and blanks only", {}},
        {"", {}},
        {"  \t ", {}},
        {"0,0,2,10,0,2,8", args("0 0 2 10 0 2 8")},
        {"0,0,2,10,0,2,8\r", args("0 0 2 10 0 2 8")},
        {" 0 ,\t-5 , 2.5,10,0,2 , 8 ", args("0 -5 2.5 10 0 2 8")},
        {"0,0,\"2,5\",10,\"-0,5\",2,\"8\"", args("0 0 2,5 10 -0,5 2 8")},
        {"0,0,2,10,0,2,8,,45", args("--sectors 60 45 0 0 2 10 0 2 8")},
        {"0,0,2,10,0,2,8,90,90,", args("--sectors 90 90 0 0 2 10 0 2 8")},
        {"0,0,2,10,0,2,2", args("0 0 2 10 0 2 2")},
        {"0,0,2,10,0,2,4abc", {}, true},
        {"0,0,2,10,0,2", {}, true},
        {"0,0,2,10,0,2,1000", {}, true},
        {"0,0,,10,0,2,8", {}, true},
        {"0,0,2,10,0,2,8,361,60", {}, true},
        {"0,0,2,10,0,2,8,60,60,2", {}, true},
        {"0,0,\"2,5,10,0,2,8", {}, true},
        {"0,0,2,10,0,2,8,60", {}, true},
        {std::string(70000, '1'), {}, true},  // longer than any calculation, not kept
        {"0,0,2,10,0,2,8,\"30\"x,60", {}, true},
    };
    for (BatchLine& line : client_table_lines())
        lines.push_back(line);
    // These two stay at the end: batch_text leaves out the "\n" after the last entry only, and
    // that entry has to be a calculation to show that an unended line is still computed.
    lines.push_back({"#", {}});
    lines.push_back({"-5,3,-2,10,0,-2,8", args("-5 3 -2 10 0 -2 8")});  // without a line end
    return lines;
}

std::string batch_text(const std::vector<BatchLine>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += lines[i].text + (i + 1 < lines.size() ? "\n" : "");
    return text;
}

// Compares the number and order of the messages and the start of each; their wording is checked by
// EachRefusalNamesItsFault. Skipped lines count in the numbering: "0,0,2,10,0,2,4abc" has index 10
// and is reported as "Zeile 11". The ASSERT leaves only this function, and the calling test goes
// on.
void expect_one_message_per_refused_line(const testing::ProcessResult& run,
                                         const std::vector<BatchLine>& lines) {
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].refused)
            expected.push_back("kontur-calc: Zeile " + std::to_string(i + 1) + ": ");
    const std::vector<std::string> messages = lines_of(run.err);
    ASSERT_EQ(messages.size(), expected.size()) << run.err;
    for (std::size_t i = 0; i < messages.size(); ++i)
        EXPECT_EQ(messages[i].rfind(expected[i], 0), 0u) << messages[i];
}

// Runs the whole table once in each of the three formats, then builds the expected outputs from
// one separate run for each computed line and compares them as whole texts. Order, line numbers
// and separators are thus checked along with the values. Status 3 means that some lines were
// refused although the batch ran to its end.
TEST(Batch, EveryLineGivesWhatItsSingleCalculationGives) {
    const std::vector<BatchLine> lines = batch_table();
    const std::string text = batch_text(lines);

    const auto csv = batch("csv", text, {"--format", "csv"});
    EXPECT_EQ(csv.status, 3) << csv.err;
    expect_one_message_per_refused_line(csv, lines);
    std::string expected_csv = "line,case,solution,point,x,y,page,name\n";
    const auto json = batch("json", text, {"--format", "json"});
    EXPECT_EQ(json.status, 3);
    EXPECT_EQ(json.err, csv.err);
    std::string expected_json;
    const auto report = batch("text", text, {});
    EXPECT_EQ(report.status, 3);
    std::string expected_text;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Refused and skipped lines both have no single calculation and leave no trace in the
        // output, but i still counts them, so the later numbers show gaps.
        if (lines[i].single.empty())
            continue;
        const std::string number = std::to_string(i + 1);
        std::vector<std::string> single = lines[i].single;
        // The format takes the first two places, so that single[1] can be changed to "json" below
        // and both words erased for the text report, which is the format without an option.
        single.insert(single.begin(), {"--format", "csv"});
        const auto one_csv = calc(single);
        ASSERT_EQ(one_csv.status, 0) << one_csv.err;
        // The batch writes its header once, with "line" in front, so the header of each single run
        // is dropped and its rows get the line number as their first column.
        for (const std::string& row : lines_of(one_csv.out))
            if (row != "case,solution,point,x,y,page,name")
                expected_csv += number + "," + row + "\n";
        single[1] = "json";
        expected_json += testing::one_line_json(calc(single).out) + "\n";
        single.erase(single.begin(), single.begin() + 2);
        // Each report stands under its own "Zeile" line, with an empty line between two reports
        // but none before the first.
        expected_text +=
            (expected_text.empty() ? "" : "\n") + ("Zeile " + number + "\n") + calc(single).out;
    }
    EXPECT_EQ(csv.out, expected_csv);
    EXPECT_EQ(json.out, expected_json);
    EXPECT_EQ(report.out, expected_text);
}

// A header names the columns in any order; --solution and the command
// line's sector angles and mode hold for every line.
TEST(Batch, AHeaderNamesTheColumnsAndTheOptionsHoldForEveryLine) {
    // R3 comes first and in upper case, so 8,0,0,2,10,0,2,1 has to be matched by name to equal the
    // single call 0 0 2 10 0 2 8 with mode 1. The second line leaves its mode empty and is
    // compared with a call that has no --mode.
    const auto run =
        batch("header", "R3,x1,y1,r1,x2,y2,r2,mode\r\n8,0,0,2,10,0,2,1\r\n4,0,0,2,10,0,2,\r\n",
              {"--format", "json", "--solution", "1.2", "--sectors", "30", "0"});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto first = calc({"--format", "json", "--solution", "1.2", "--sectors", "30", "0",
                             "--mode", "1", "0", "0", "2", "10", "0", "2", "8"});
    const auto second = calc({"--format", "json", "--solution", "1.2", "--sectors", "30", "0", "0",
                              "0", "2", "10", "0", "2", "4"});
    EXPECT_EQ(run.out,
              testing::one_line_json(first.out) + "\n" + testing::one_line_json(second.out) + "\n");

    // A line whose chosen case has no solution is refused like the single calculation.
    const auto unsolved = batch("unsolved", "0,0,2,10,0,2,8\n0,0,2,10,0,2,4\n",
                                {"--format", "csv", "--solution", "2.1"});
    EXPECT_EQ(unsolved.status, 3);
    EXPECT_EQ(unsolved.err,
              "kontur-calc: Zeile 2: --solution 2.1: Fall 2 (Gleichliegende Kreise) hat keine "
              "L\xC3\xB6sung\n");
    EXPECT_EQ(lines_of(unsolved.out).size(), 4u);
}

// A faulty header ends the run with status 2 and an empty output, without even the CSV header,
// whereas a faulty data line only gives status 3. Files that cannot be read or written give status
// 1.
TEST(Batch, ABadHeaderOrAnUnusableFileEndsTheBatch) {
    struct Bad {
        const char* text;
        int status;
        const char* message;
    };
    const Bad bads[] = {
        {"x1,y1,r1,x2,y2,r2,radius\n0,0,2,10,0,2,8\n", 2,
         "kontur-calc: Zeile 1: Kopfzeile: Spalte \"radius\" unbekannt (x1,y1,r1,x2,y2,r2,r3 und "
         "wahlweise a1,a2,mode)\n"},
        {"# names\nx1,y1,r1,x2,y2,r2,x1\n", 2,
         "kontur-calc: Zeile 2: Kopfzeile: Spalte \"x1\" doppelt (x1,y1,r1,x2,y2,r2,r3 und "
         "wahlweise a1,a2,mode)\n"},
        {"x1,y1,r1,x2,y2,r2\n", 2, "kontur-calc: Zeile 1: Kopfzeile: Spalte r3 fehlt\n"},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.text);
        const auto run = batch("bad-header", bad.text, {"--format", "csv"});
        EXPECT_EQ(run.status, bad.status);
        EXPECT_EQ(run.err, bad.message);
        EXPECT_EQ(run.out, "");
    }
    const fs::path dir = testing::fresh_scratch_folder("batch-unusable");
    const auto missing = calc({"--batch", (dir / "none.csv").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "kontur-calc: " + (dir / "none.csv").string() +
                               ": kann nicht gelesen werden (" + std::strerror(ENOENT) + ")\n");
    EXPECT_EQ(calc({"--batch", dir.string()}).status, 1);
    // On systems that have /dev/full, opening it succeeds and every write fails as on a full disk,
    // which tests the failure of the output itself. The shell is needed for the redirection and
    // passes on the program's status.
    if (fs::exists("/dev/full")) {
        const fs::path in = dir / "in.csv";
        std::ofstream(in) << "0,0,2,10,0,2,8\n";
        const auto full = testing::run_process(
            {"/bin/sh", "-c",
             std::string(KONTUR_CALC) + " --batch " + in.string() + " >/dev/full"});
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.err.rfind("kontur-calc: Standardausgabe kann nicht geschrieben werden", 0),
                  0u)
            << full.err;
    }
}

// Each refused line is named with what is wrong with it.
TEST(Batch, EachRefusalNamesItsFault) {
    struct Fault {
        std::string text;
        const char* message;  // after "kontur-calc: Zeile 1: "
    };
    const Fault faults[] = {
        {"0,0,2,10,0,2,8,\"30\"x,60",
         "Text nach dem schlie\xC3\x9F"
         "enden Anf\xC3\xBChrungszeichen"},
        {"0,0,2,10,0,2,8,60,60,\"1", "ein Anf\xC3\xBChrungszeichen ist nicht geschlossen"},
        {"0,0,2,10,0,2,8,60,60,1,5", "mehr als 10 Spalten"},
        {"a,b,c,d,e,f,g", "x1 = \"a\": keine Zahl"},
        {"0,0,2,10,0,2,-", "r3 = \"-\": keine Zahl"},
        {"0,0,2,10,0,2,8\r0,0,2,10,0,2,4\r",
         "Zeilenende CR ohne LF (als Zeilenende gilt LF oder CR LF)"},
        {std::string(70000, '1') + "\r" + std::string(70000, '2'),
         "Zeilenende CR ohne LF (als Zeilenende gilt LF oder CR LF)"},
        {std::string(70000, '1'), "Zeile l\xC3\xA4nger als 65536 Bytes"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.text.substr(0, 40));
        const auto run = batch("fault", fault.text + "\n", {"--format", "csv"});
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.err, std::string("kontur-calc: Zeile 1: ") + fault.message + "\n");
    }
}

// A spreadsheet's "CSV UTF-8" begins with a byte-order mark; the header after
// it still names the columns.
TEST(Batch, AByteOrderMarkBeforeTheHeaderIsSkipped) {
    // r3 stands first in the header, directly behind the mark, so a mark left in place would
    // become part of that column's name.
    const std::string text = "r3,x2,y2,r2,x1,y1,r1\n8,10,0,2,0,0,2\n4,10,0,2,0,0,2\n";
    const auto plain = batch("no-bom", text, {"--format", "csv"});
    const auto marked = batch("bom", "\xEF\xBB\xBF" + text, {"--format", "csv"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(marked.status, 0) << marked.err;
    EXPECT_EQ(marked.out, plain.out);
    EXPECT_EQ(marked.err, "");
    EXPECT_EQ(marked.out,
              batch("ordered", "\n0,0,2,10,0,2,8\n0,0,2,10,0,2,4\n", {"--format", "csv"}).out);
}

// One limit for every line: its verdict is the same alone or after a long
// comment, read from a file or through a pipe, with LF or CR LF.
TEST(Batch, TheLineLimitHoldsWhereverTheLineStandsAndHoweverItArrives) {
    const std::string values = "0,0,2,10,0,2,8";
    // The 14 characters of values are filled up with 65522 blanks to exactly 65536 bytes. Blanks
    // around a number are ignored, so the line remains a valid calculation and only its length is
    // tested; one more blank makes it too long.
    const std::string at_limit = values + std::string(65536 - values.size(), ' ');
    const std::string over_limit = at_limit + " ";
    const std::string long_line = std::string(100000, '1');
    // 60002 bytes with its line end. One or two of them move the start of the tested line to byte
    // 60002 or 120004 of the input, so the verdict cannot depend on how the line falls into the
    // reader's buffer.
    const std::string comment = "#" + std::string(60000, 'c') + "\n";
    const fs::path dir = testing::fresh_scratch_folder("batch-line-limit");
    struct Case {
        std::string line;
        int status;
    };
    // All 27 combinations run twice, from a file and through a pipe. The line end does not count
    // towards the limit: the line of 65536 bytes is accepted with "\r\n" as well.
    for (const Case& line : {Case{at_limit, 0}, Case{over_limit, 3}, Case{long_line, 3}}) {
        for (const std::string& before : {std::string(), comment, comment + comment}) {
            for (const char* end : {"\n", "\r\n", ""}) {
                const fs::path file = dir / "in.csv";
                std::ofstream(file, std::ios::binary) << before << line.line << end;
                const auto from_file = calc({"--format", "csv", "--batch", file.string()});
                // A pipeline's status is that of its last command, here kontur-calc, so it can be
                // compared with the direct run.
                const auto from_pipe = testing::run_process(
                    {"/bin/sh", "-c",
                     "cat '" + file.string() + "' | " + KONTUR_CALC + " --format csv --batch -"});
                SCOPED_TRACE(std::to_string(line.line.size()) + " bytes after " +
                             std::to_string(before.size()));
                EXPECT_EQ(from_file.status, line.status) << from_file.err;
                EXPECT_EQ(from_pipe.status, from_file.status);
                EXPECT_EQ(from_pipe.out, from_file.out);
                const std::string number = before.empty() ? "1" : before == comment ? "2" : "3";
                EXPECT_EQ(from_file.err, line.status == 0
                                             ? ""
                                             : "kontur-calc: Zeile " + number +
                                                   ": Zeile l\xC3\xA4nger als 65536 Bytes\n");
                EXPECT_EQ(from_pipe.err, from_file.err);
            }
        }
    }
}

// Numbers as a program writes them with "%.3f": zero as "0.000" and "-0.000".
TEST(Batch, NumbersWrittenWithThreeDecimalsAreAllTaken) {
    std::mt19937 random(25);
    std::uniform_real_distribution<double> value(-20, 20);
    std::string text;
    for (int line = 0; line < 200; ++line) {
        for (int column = 0; column < 7; ++column) {
            // In every third line x1 and y1 are at most 20 * 1e-5 = 0.0002 in size, which "%.3f"
            // rounds to "0.000" or "-0.000". The other numbers, radii included, may be negative
            // and must be accepted too.
            const double v = line % 3 == 0 && column < 2 ? -value(random) * 1e-5 : value(random);
            std::array<char, 32> field{};
            std::snprintf(field.data(), field.size(), "%.3f", v);
            text += std::string(column > 0 ? "," : "") + field.data();
        }
        text += "\n";
    }
    // Makes sure that the generated text really holds a negative zero; without one the test would
    // pass without trying it.
    ASSERT_NE(text.find("-0.000"), std::string::npos);
    const auto run = batch("three-decimals", text, {"--format", "csv"});
    EXPECT_EQ(run.status, 0) << run.err.substr(0, 400);
    EXPECT_EQ(run.err, "");
}

// The largest resident size of kontur-calc --batch - --format csv reading
// count generated lines from a pipe, its output thrown away; -1 on failure.
long batch_max_rss_kib(long count) {
    int input[2];
    if (pipe(input) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        close(input[0]);
        // The child has to give up its copy of the write end: as long as any copy is open, reading
        // the pipe never reports the end of the input.
        close(input[1]);
        const int sink = open("/dev/null", O_WRONLY);
        dup2(sink, STDOUT_FILENO);
        execl(KONTUR_CALC, KONTUR_CALC, "--batch", "-", "--format", "csv", nullptr);
        // Reached only when execl fails. _exit keeps the child from going on with the parent's
        // tests or flushing its copied output buffers, and the status other than 0 makes the
        // parent return -1.
        _exit(127);
    }
    // With the parent's read end closed, a write after the child has ended fails instead of
    // blocking on a full pipe.
    close(input[0]);
    // Varied values, so that the rows differ from line to line.
    std::string chunk;
    bool written = true;
    for (long line = 0; line < count && written; ++line) {
        chunk += std::to_string(line % 7) + ",0,2,10," + std::to_string(line % 13) + ",2," +
                 std::to_string(4 + line % 5) + "\n";
        // Lines are 15 or 16 bytes long, so 1000 of them go out in one write at the last line,
        // while a million go out in pieces of a little over 60000 bytes.
        if (chunk.size() > 60000 || line + 1 == count) {
            written =
                write(input[1], chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size());
            chunk.clear();
        }
    }
    // Tells the child that the input has ended. It must come before the wait, or the child would
    // wait for more lines and the parent for the child.
    close(input[1]);
    int status = 0;
    rusage usage{};
    // wait4 stands first so that the child is collected even when writing failed, and so that
    // status is filled in before it is examined. It reports the usage of this child alone, so
    // earlier, larger processes do not affect the figure.
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || !written)
        return -1;
    return usage.ru_maxrss;
}

TEST(Batch, AMillionLinesThroughAPipeTakeNoMoreMemoryThanAThousand) {
    // Without this a child that ends early would kill the whole test program at the next write;
    // now write returns an error and batch_max_rss_kib gives -1, which the assertions below catch.
    signal(SIGPIPE, SIG_IGN);
    const long few = batch_max_rss_kib(1000);
    const long many = batch_max_rss_kib(1000000);
    ASSERT_GT(few, 0);
    ASSERT_GT(many, 0);
    // The buffers of one line and of one piece of output are the same for
    // both; a batch that kept its lines would need tens of megabytes more.
    EXPECT_LT(many, few + 4096) << "KiB: " << few << " for 1000 lines, " << many << " for 1000000";
}

}  // namespace
}  // namespace kontur
