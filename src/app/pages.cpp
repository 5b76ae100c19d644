// Plain form of the result pages: the solvable cases listed as text.
#include "app/pages.h"

#include "screen/numbers.h"

namespace kontur {

void draw_page(Screen& screen, ProgramState& state) {
    static constexpr const char* NAMES[4] = {"Opposite", "SameSide", "Between1", "Between2"};
    screen.set_text_colour(15);
    screen.locate(1, 1);
    for (int c = 0; c < CASE_COUNT; ++c) {
        if (state.results.case_solved[c] != 1)
            continue;
        screen.print_text(NAMES[c], true);
        for (const CaseSolution& s : state.results.case_solutions[c]) {
            screen.print_text("  M ");
            print_value(screen, s.centre_x);
            screen.print_text("    ");
            print_value(screen, s.centre_y);
        }
    }
    screen.flush_keyboard();
}

void dispatch_command(Screen& screen, ProgramState&, const std::string&) {
    screen.flush_keyboard();
    screen.beep();
}

}  // namespace kontur
