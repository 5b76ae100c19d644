/*
 * Runs a calculation on a program state of its own and locates its cases on the result pages,
 * where case_place finds the row that view_of turns into a view number.
 */
#include "export/calculation.h"

#include "app/program.h"
#include "app/program_state.h"
#include "drawing/case_views.h"
#include "entry/fixed_text.h"
#include "screen/screen.h"

namespace kontur {

Calculation calculate(const ContourInput& input, float display_mode) {
    ProgramState state;
    state.input = input;
    // The calculation takes the sector angles in degrees from the display settings.
    state.display.sector_rad_1 = input.sector_angle_1;
    state.display.sector_rad_2 = input.sector_angle_2;
    run_calculation(state);
    // Set after the run, so the chosen mode stands in the returned settings whatever the run
    // stores there.
    state.display.display_mode = display_mode;
    return {state.input, state.display, state.results};
}

// Two solved cases share a page: with cases 0, 2 and 5 solved, case 5 has two before it and gets
// row 0 again.
CasePlace case_place(const CaseResults& results, int case_index) {
    int solved_before = 0;
    for (int index = 0; index < case_index; ++index)
        if (results.case_solved[index] == 1)
            ++solved_before;
    return {solved_before % 2};
}

int view_of(const CasePlace& place, int solution) {
    return 2 * place.list_position + solution;
}

std::string case_caption_utf8(int case_index) {
    return cp437_to_utf8(case_caption(case_index));
}

std::string plain_number(float value) {
    const std::string text = number_to_text(value);
    return text.substr(text.find_first_not_of(' '));
}

}  // namespace kontur
