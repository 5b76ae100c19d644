// The result pages: page drawing of up to two cases with the values panel, and
// the command keys D, W, V and 1 to 4.
#pragma once

#include <optional>
#include <string>

#include "app/program_state.h"
#include "panel/values_panel.h"
#include "screen/screen.h"

namespace kontur {

// The clearing fill before every redraw and at the end.
void clear_whole_screen(Screen& screen);
// A refused key: the keyboard is emptied, then the low tone.
void refuse_key(Screen& screen);

// Draws the current page (or the requested enlargement), then flushes the keyboard.
void draw_page(Screen& screen, ProgramState& state);

// Acts on one key other than N and E after a successful computation: redraws
// or refuses with a flush and a beep. True when it redrew.
bool dispatch_command(Screen& screen, ProgramState& state, const std::string& key);

// The lines of the values panel that the page drawn last holds.
PanelLines shown_panel_lines(const ProgramState& state);

// The solution an enlarged view shows: its case (0..3) and number (1 or 2).
struct EnlargedSolution {
    int case_index = 0;
    int solution_number = 1;
    bool operator==(const EnlargedSolution&) const = default;
};
// The solution of the enlarged view that stands; none on a page.
std::optional<EnlargedSolution> enlarged_solution(const ProgramState& state);

// The command keys (upper case, of D, W, V and 1 to 4) that act on the page
// shown, in the legend's order; the others are refused.
std::string command_keys_acting(const ProgramState& state);

}  // namespace kontur
