// kontur: the interactive program in an SDL2 window.
#include <getopt.h>

#include <iostream>
#include <optional>
#include <string>

#include "app/program.h"
#include "platform/sdl/sdl_device.h"

namespace {

constexpr int STATUS_BAD_ARGUMENTS = 2;

void print_help(const std::string& program_dir) {
    std::cout << "Usage: kontur [--help | --version]\n"
                 "\n"
                 "Computes every placement of a third circle of given radius that touches two\n"
                 "given circles, in four cases with two solutions each, and draws the contour\n"
                 "the three circles form, with the values beside it. The screens are in German.\n"
                 "\n"
                 "Keys of the result pages:\n"
                 "  1 to 4     enlarge one view           V   back from the enlargement\n"
                 "  D          other display mode         W   next page of cases\n"
                 "  N          new calculation            E   end the program\n"
                 "Alt+Enter switches between the window and full screen, on every screen.\n"
                 "\n"
                 "The font file ALPHAW.WRT is taken from the first of these that exists:\n";
    for (const auto& candidate : kontur::glyph_font_candidates(program_dir))
        std::cout << "  " << (candidate.front() == '/' ? "" : "./") << candidate << '\n';
    std::cout << "\n"
                 "Exit status: 0 when the program is ended with E or its window is closed;\n"
                 "1 when it cannot start (no display, a missing or bad font file) or an error\n"
                 "ends it; 2 for a wrong command line.\n";
}

// The program takes no arguments for its work; --help and --version answer and end.
// Returns the exit status when the program is not to run.
std::optional<int> handle_command_line(int argc, char** argv) {
    static const option OPTIONS[] = {{"help", no_argument, nullptr, 'h'},
                                     {"version", no_argument, nullptr, 'V'},
                                     {nullptr, 0, nullptr, 0}};
    opterr = 0;  // the refusal below is the one line a wrong option gets
    for (;;) {
        const int choice = getopt_long(argc, argv, "hV", OPTIONS, nullptr);
        if (choice == -1)
            break;
        switch (choice) {
            case 'h':
                print_help(kontur::executable_dir(argv[0]));
                return 0;
            case 'V':
                std::cout << "kontur " KONTUR_VERSION "\n";
                return 0;
            default:
                std::cerr << "kontur: unknown option " << argv[optind - 1]
                          << " (kontur --help shows the usage)\n";
                return STATUS_BAD_ARGUMENTS;
        }
    }
    if (optind < argc) {
        std::cerr << "kontur: takes no arguments, not " << argv[optind]
                  << " (kontur --help shows the usage)\n";
        return STATUS_BAD_ARGUMENTS;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = handle_command_line(argc, argv))
        return *status;
    const auto font_candidates = kontur::glyph_font_candidates(kontur::executable_dir(argv[0]));
    // The font is checked before the window opens, so a bad file ends the
    // program before any graphics.
    try {
        kontur::GlyphFont probe;
        kontur::load_first_glyph_font(probe, font_candidates);
    } catch (const kontur::FontLoadError& error) {
        std::cerr << "kontur: " << error.what() << '\n';
        kontur::SdlDevice::show_error("Kontur", error.what());
        return 1;
    }
    try {
        kontur::SdlDevice device;
        kontur::Screen screen(device);
        const auto outcome = kontur::run_program(screen, font_candidates);
        if (outcome.kind != kontur::RunOutcome::Kind::Exit)
            std::cerr << "kontur: " << outcome.message << '\n';
        return outcome.exit_status();
    } catch (const kontur::WindowClosed&) {
        return 0;
    } catch (const std::runtime_error& error) {
        std::cerr << "kontur: " << error.what() << '\n';
        return 1;
    }
}
