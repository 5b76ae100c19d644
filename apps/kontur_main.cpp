// kontur: the interactive program in an SDL2 window.
#include <getopt.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "cli/machining_options.h"
#include "files/printable.h"
#include "language/language.h"
#include "model/version.h"
#include "page_keys/page_keys.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/window_save.h"
#include "text/cp437.h"
#include "text/shared_strings.h"

namespace {

// Reads the command line into a CommandLine, which either carries the status that ends main at
// once or the folder and cutting settings for saves. main then loads the font once as a trial and
// only after that builds the save, the device and the screen and hands them to run_program. What
// goes wrong becomes an exit status: 2 for the command line, 1 for a font or runtime error, and
// otherwise whatever the outcome of the run reports. The help is put together partly from the same
// key table and font list that the program itself offers.
constexpr int STATUS_BAD_ARGUMENTS = 2;

// The word the screens use for a solution.
constexpr const char* SOLUTION_WORD = "L\xC3\xB6sung";

// What a key of the result pages does, for the help.
const char* key_meaning(const kontur::PageKey& row) {
    // There is no default case, so a compiler that checks enumerations can point at a KeyAction
    // added later. Enlarge leaves by break to the return below the switch, which gives every path
    // a text.
    switch (row.action) {
        case kontur::KeyAction::NewCalculation:
            return kontur::tr("a new calculation, every value offered again");
        case kontur::KeyAction::EndProgram:
            return kontur::tr("end the program");
        case kontur::KeyAction::ToggleDisplayMode:
            return kontur::tr("display mode: every arc flips to its other side");
        case kontur::KeyAction::LeaveEnlargement:
            return kontur::tr("back from the enlargement");
        case kontur::KeyAction::NextPage:
            return kontur::tr("more solutions: the next page");
        case kontur::KeyAction::Enlarge:
            break;
    }
    return kontur::tr("enlarge the view in that place");
}

// program_dir is needed only for the list of font candidates near the end, which depends on where
// the program lies.
void print_help(const std::string& program_dir) {
    std::cout
        << kontur::tr(
               "Usage: kontur [--save-dir DIR] [MACHINING OPTIONS] | --help | --version\n"
               "\n"
               "Computes every placement of a third circle of given radius that touches two\n"
               "given circles, and draws the contour the three circles form, with the values\n"
               "beside it. The screens are in German.\n"
               "\n")
        << kontur::cases_explained() << '\n'
        << kontur::fill(
               kontur::tr(
                   "The screens' words: Kreis circle, Mittelpunkt centre, Radius radius,\n"
                   "Sektorwinkel sector angle (how much of a given circle the contour shows),\n"
                   "Farben colours (Kontur contour, Hilfslinien auxiliary lines, Schutzkreise the\n"
                   "small circles round the points), Eingegebene Werte entered values, Berechnete\n"
                   "Werte computed values, %s solution, \"%s\" there is no solution.\n"
                   "\n"
                   "Keys of the result pages, as the values panel names them:\n"),
               {SOLUTION_WORD, kontur::no_solution_text_utf8()});
    // The rows are read from page_keys(), so a key added there appears in the help without a
    // change here. Legends are held in code page 437 and must be converted before they go out
    // beside the UTF-8 text.
    for (const kontur::PageKey& row : kontur::page_keys())
        std::cout << "  " << row.key << "  " << kontur::cp437_to_utf8(row.legend) << "  ("
                  << key_meaning(row) << ")\n";
    std::cout
        << '\n'
        << kontur::tr(
               "Alt+Enter switches between the window and full screen, on every screen.\n"
               "Ctrl+S, once a calculation has been shown, saves it as kontur-DATE-TIME.dxf,\n"
               ".svg and .json (as kontur-calc writes them) and the screen as .png, into the\n"
               "folder of --save-dir DIR (default: the current folder); the window's title and\n"
               "a line on standard output then say where, or why not. While a result page is\n"
               "shown, the title names its display mode (Darstellungsart), the one Ctrl+S\n"
               "saves in.\n"
               "\n"
               "The font file ALPHAW.WRT is taken from the first of these that exists:\n");
    // A relative candidate gets "./" in front to show that it is looked up from the current
    // folder: "ALPHAW.WRT" is listed as "./ALPHAW.WRT", while a path starting with "/" stays as it
    // is. front() requires that no candidate is empty.
    for (const auto& candidate : kontur::glyph_font_candidates(program_dir))
        std::cout << "  " << (candidate.front() == '/' ? "" : "./") << candidate << '\n';
    std::cout << '\n'
              << kontur::tr(
                     "In an enlarged view (keys 1 to 4) Ctrl+S also saves the G-code of the\n"
                     "solution shown as kontur-DATE-TIME-loesung.ngc and that of its case's\n"
                     "closed profile as kontur-DATE-TIME-profil.ngc, as kontur-calc --solution\n"
                     "K.S --gcode and --profile K --gcode write them with the same machining\n"
                     "options:\n")
              << kontur::machining_usage();
    std::cout << kontur::tr(
        "\n"
        "Exit status: 0 when the program is ended with E or its window is closed;\n"
        "1 when it cannot start (no display, a missing or bad font file) or an error\n"
        "ends it; 2 for a wrong command line.\n");
}

// An empty status means the program is to run with the other two fields. Help and version set it
// to 0, a refusal to STATUS_BAD_ARGUMENTS.
struct CommandLine {
    std::string save_dir = ".";
    kontur::GcodeSettings cut;  // how the G-code of a save cuts
    std::optional<int> status;  // set when the program is not to run
};

// The program takes no arguments for its work, only where Ctrl+S saves;
// --help and --version answer and end.
CommandLine handle_command_line(int argc, char** argv) {
    // A vector, because the machining options are appended at run time. getopt_long finds the end
    // of the table by an entry of zeros, so that entry has to be pushed last, after every real
    // option.
    std::vector<option> options = {{"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'},
                                   {"save-dir", required_argument, nullptr, 's'}};
    const auto machining = kontur::machining_options();
    options.insert(options.end(), machining.begin(), machining.end());
    options.push_back({nullptr, 0, nullptr, 0});
    CommandLine line;
    // Arguments in the message show their control characters escaped.
    const auto refuse = [&line](const std::string& why) {
        std::cerr << "kontur: "
                  << kontur::fill(kontur::tr("%s (kontur --help shows the usage)"), {why}) << '\n';
        // line is captured by reference, so the status is set in the caller's object, and the copy
        // returned here already holds it. Callers can therefore write "return refuse(...)".
        line.status = STATUS_BAD_ARGUMENTS;
        return line;
    };
    opterr = 0;  // the refusals below are the one line a wrong option gets
    for (;;) {
        // The leading colon makes getopt_long answer ':' for a missing value and '?' for an
        // unknown option, so the two get different messages. Long options return the letter in
        // their table entry; "s" is not among the short ones, so -s is not taken for --save-dir.
        const int choice = getopt_long(argc, argv, ":hV", options.data(), nullptr);
        if (choice == -1)
            break;
        switch (choice) {
            case 'h':
                print_help(kontur::executable_dir(argv[0]));
                line.status = 0;
                return line;
            case 'V':
                std::cout << "kontur " << kontur::program_version() << "\n";
                line.status = 0;
                return line;
            case 's':
                line.save_dir = optarg;
                break;
            case ':':
                // After ':' optopt holds the table value of the option that lacks its argument,
                // which is 's' for --save-dir; the others are machining options.
                return refuse(kontur::fill(optopt == 's' ? kontur::tr("%s needs a folder")
                                                         : kontur::tr("%s needs a value"),
                                           {kontur::printable(argv[optind - 1])}));
            default:
                try {
                    // optarg is null for an option without a value, hence the empty string in its
                    // place. The break leaves the switch and goes on to the next option; a false
                    // result falls through to the refusal below.
                    if (kontur::take_machining_option(line.cut, choice, optarg ? optarg : ""))
                        break;
                } catch (const kontur::MachiningOptionError& error) {
                    return refuse(error.what());
                }
                return refuse(kontur::fill(kontur::tr("unknown option %s"),
                                           {kontur::printable(argv[optind - 1])}));
        }
    }
    try {
        // Checked once after the loop, so the settings are judged together, whatever order the
        // options came in.
        kontur::check_machining(line.cut);
    } catch (const kontur::MachiningOptionError& error) {
        return refuse(error.what());
    }
    if (optind < argc)
        return refuse(kontur::fill(kontur::tr("takes no arguments, not %s"),
                                   {kontur::printable(argv[optind])}));
    std::error_code unknown;
    // With an error_code the test does not throw: a path that is missing or cannot be examined
    // gives false and is refused like a plain file. The folder is not created.
    if (!std::filesystem::is_directory(line.save_dir, unknown))
        return refuse(kontur::fill(kontur::tr("--save-dir %s: no such folder"),
                                   {kontur::printable(line.save_dir)}));
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the command line is handled, since the help and the refusals are already
    // translated texts.
    kontur::use_environment_language();
    const CommandLine line = handle_command_line(argc, argv);
    if (line.status)
        return *line.status;
    // One list serves both the trial load and run_program, so both search the same places in the
    // same order.
    const auto font_candidates = kontur::glyph_font_candidates(kontur::executable_dir(argv[0]));
    // The font is checked before the window opens, so a bad file ends the
    // program before any graphics.
    try {
        // The probe is thrown away after the check; run_program is given the candidates, not this
        // font.
        kontur::GlyphFont probe;
        kontur::load_first_glyph_font(probe, font_candidates);
    } catch (const kontur::FontLoadError& error) {
        const std::string message = kontur::printable(error.what());
        std::cerr << "kontur: " << message << '\n';
        // A static call, usable here although no SdlDevice has been built yet.
        kontur::SdlDevice::show_error("Kontur", message);
        return 1;
    }
    try {
        // Declared before the device and the screen, so it is destroyed after them; the device and
        // run_program both work with this object.
        kontur::WindowSave save(line.save_dir, line.cut);
        kontur::SdlDevice device;
        device.save_with(save);
        kontur::Screen screen(device);
        const auto outcome = kontur::run_program(screen, font_candidates, save);
        if (outcome.kind != kontur::RunOutcome::Kind::Exit)
            std::cerr << "kontur: " << kontur::printable(outcome.message) << '\n';
        return outcome.exit_status();
    } catch (const kontur::WindowClosed&) {
        // Closing the window arrives as an exception and counts as a normal end, with the same
        // status as ending by key.
        return 0;
    } catch (const std::runtime_error& error) {
        std::cerr << "kontur: " << kontur::printable(error.what()) << '\n';
        return 1;
    }
}
