// kontur-replay [--out DIR] SCRIPT: runs the program headless against a script.
#include <getopt.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/program.h"
#include "files/file_output.h"
#include "files/printable.h"
#include "language/language.h"
#include "model/version.h"
#include "platform/script/script_device.h"
#include "png/png_image.h"

namespace {

// Runs the program on a ScriptDevice, which takes the place of a window and feeds it the keys of a
// script. Arguments, script and output folder are settled first, and a refusal there goes through
// usage and ends with status 2. After that the events go to standard output and the messages to
// standard error. Endings that write an event line pass through after_writing_events, which turns
// the status into 1 if the record could not be written.
constexpr int STATUS_BAD_ARGUMENTS = 2;

// message is one line, anything echoed in it already made printable.
int usage(const std::string& message) {
    std::cerr << "kontur-replay: "
              << kontur::fill(kontur::tr("%s (usage: kontur-replay [--out DIR] SCRIPT)"), {message})
              << '\n';
    return STATUS_BAD_ARGUMENTS;
}

void print_help() {
    std::cout << kontur::tr(
        "Usage: kontur-replay [--out DIR] SCRIPT\n"
        "       kontur-replay --help | --version\n"
        "\n"
        "Runs the kontur program without a window, its keys taken from SCRIPT, and\n"
        "writes screenshots into DIR (default: the current folder).\n"
        "\n"
        "Script steps, one a line (blank lines and lines starting with # are skipped):\n"
        "  type TEXT   the keys of TEXT, one each time the program polls\n"
        "  key NAME    one key: Enter, Backspace, Escape, Tab, Space, Up, Down, Left,\n"
        "              Right, Home, End, PageUp, PageDown, Insert, Delete, F1 to F12,\n"
        "              or a single character\n"
        "  ahead TEXT  the keys of TEXT typed ahead, all at once\n"
        "  shot NAME   DIR/NAME.png and DIR/NAME.txt when the program next waits\n"
        "\n"
        "Events on standard output, one a line: beep, flush N, shot NAME, exit,\n"
        "fault MESSAGE, end.\n"
        "\n"
        "Exit status: 0 after exit or end; 1 after a fault, a failed start or event\n"
        "lines that cannot be written; 2 for a bad script or wrong arguments.\n");
}

// The event lines are the run's record: when they cannot all be written the
// run has failed, whatever the program did.
int after_writing_events(int status) {
    // Buffered lines may fail only when they are really written, so the flush has to come before
    // the test. The stream keeps its error state, so an earlier failed write is noticed too: a run
    // ending with 0 on a full disk returns 1.
    std::cout.flush();
    if (std::cout)
        return status;
    std::cerr << "kontur-replay: " << kontur::tr("cannot write the event lines to standard output")
              << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    kontur::use_environment_language();
    static const option OPTIONS[] = {{"out", required_argument, nullptr, 'o'},
                                     {"help", no_argument, nullptr, 'h'},
                                     {"version", no_argument, nullptr, 'V'},
                                     {nullptr, 0, nullptr, 0}};
    std::filesystem::path out_dir = ".";
    opterr = 0;  // usage() says what is wrong, in one line
    for (;;) {
        // The leading colon gives a missing value its own answer, ':'. Only --out takes a value,
        // so that case can name it outright.
        const int choice = getopt_long(argc, argv, ":hV", OPTIONS, nullptr);
        if (choice == -1)
            break;
        switch (choice) {
            case 'o':
                out_dir = optarg;
                break;
            case 'h':
                print_help();
                return after_writing_events(0);
            case 'V':
                std::cout << "kontur-replay " << kontur::program_version() << "\n";
                return after_writing_events(0);
            case ':':
                return usage(kontur::tr("--out needs a folder"));
            default:
                return usage(kontur::fill(kontur::tr("unknown option %s"),
                                          {kontur::printable(argv[optind - 1])}));
        }
    }
    // optind is now the index of the first argument that is not an option. For "--out d a" argc is
    // 4 and optind 3, so both tests pass; a second script makes argc 5, and 4 < 5 is refused.
    if (optind >= argc)
        return usage(kontur::tr("no script given"));
    if (optind + 1 < argc)
        return usage(kontur::tr("only one script can be replayed"));
    const std::filesystem::path script_file = argv[optind];
    if (script_file.empty())
        return usage(kontur::tr("no script given"));
    std::error_code kind_error;
    // Opening a folder as a stream can succeed on Linux and fail only on reading, so it is ruled
    // out beforehand. A missing path gives false here and is caught by the open test below.
    if (std::filesystem::is_directory(script_file, kind_error))
        return usage(kontur::fill(kontur::tr("%s is a folder, not a script"),
                                  {kontur::printable(script_file.string())}));
    std::ifstream in(script_file);
    if (!in)
        return usage(
            kontur::fill(kontur::tr("cannot read %s"), {kontur::printable(script_file.string())}));
    std::vector<kontur::ScriptStep> steps;
    try {
        steps = kontur::parse_script(in);
    } catch (const kontur::ScriptError& error) {
        return usage(kontur::printable(script_file.string()) + ": " +
                     kontur::printable(error.what()));
    }
    // A read error ends the parsing much as the end of the file does. Without this test a script
    // cut short would be replayed as if it were whole. Only bad() is asked, because reaching the
    // end normally sets the other flags.
    if (in.bad())
        return usage(
            kontur::fill(kontur::tr("cannot read %s"), {kontur::printable(script_file.string())}));
    std::error_code ec;
    // The error code is not looked at: what counts is whether a folder is there afterwards, so an
    // existing one is accepted. This comes after parsing, so a bad script leaves no new folder
    // behind.
    std::filesystem::create_directories(out_dir, ec);
    if (!std::filesystem::is_directory(out_dir))
        return usage(kontur::fill(kontur::tr("cannot use folder %s"),
                                  {kontur::printable(out_dir.string())}));

    // The device writes to the same stream as the lines below, which keeps the event lines in
    // order.
    kontur::ScriptDevice device(std::move(steps), out_dir, std::cout);
    kontur::Screen screen(device);
    try {
        const auto outcome = kontur::run_program(
            screen, kontur::glyph_font_candidates(kontur::executable_dir(argv[0])));
        switch (outcome.kind) {
            case kontur::RunOutcome::Kind::Exit:
                std::cout << "exit\n";
                break;
            case kontur::RunOutcome::Kind::Fault:
                std::cout << "fault " << kontur::printable(outcome.message) << '\n';
                std::cerr << "kontur-replay: " << kontur::printable(outcome.message) << '\n';
                break;
            case kontur::RunOutcome::Kind::StartFailed:
                // A failed start has no event line; only standard error tells of it.
                std::cerr << "kontur-replay: " << kontur::printable(outcome.message) << '\n';
                break;
        }
        return after_writing_events(outcome.exit_status());
    } catch (const kontur::ScriptFinished&) {
        // The script ran out of steps while the program was still running, which counts as
        // success.
        std::cout << "end\n";
        return after_writing_events(0);
    } catch (const kontur::FileWriteError& error) {
        // A shot that cannot be written ends the run: a fault of the tool,
        // reported as the program's faults are. The message is printable.
        std::cout << "fault " << error.what() << '\n';
        std::cerr << "kontur-replay: " << error.what() << '\n';
        return after_writing_events(1);
    } catch (const kontur::PngError& error) {
        std::cout << "fault " << kontur::printable(error.what()) << '\n';
        std::cerr << "kontur-replay: " << kontur::printable(error.what()) << '\n';
        return after_writing_events(1);
    } catch (const std::exception& error) {
        // Handlers are tried in order, so this general one must stay last. It writes no event line
        // and the status is already 1, so after_writing_events is not needed.
        std::cerr << "kontur-replay: " << kontur::printable(error.what()) << '\n';
        return 1;
    }
}
