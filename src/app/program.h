// Start-up, the endless cycle of data entry, computation and display, and the
// key loop with N (new calculation) and E (end).
#pragma once

#include <string>
#include <vector>

#include "app/program_state.h"
#include "screen/screen.h"

namespace kontur {

struct RunOutcome {
    enum class Kind {
        Exit,         // the user ended the program with E
        Fault,        // the error trap ended it
        StartFailed,  // the font file could not be loaded
    };
    Kind kind = Kind::Exit;
    std::string message;
    int exit_status() const { return kind == Kind::Exit ? 0 : 1; }
};

// Runs the whole program on the screen with the font taken from the first
// usable of font_candidates (load_first_glyph_font). Exceptions other than
// ScreenFault (a device's end of input, a closed window) pass through.
RunOutcome run_program(Screen& screen, const std::vector<std::string>& font_candidates);

// run_calculation on the program's input, settings and results.
void run_calculation(ProgramState& state);

// Shows the result of the calculation: the first page or the no-solution screen.
void show_results(Screen& screen, ProgramState& state);

}  // namespace kontur
