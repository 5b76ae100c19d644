/*
 * Turns entered values into solved cases and the settings to draw them with. The sector angles are
 * loaded into the display's working pair as degrees, and run_calculation converts them there to
 * radians before it tries each case. Failed cases gather in no_solution_mask, from which the
 * solved flags and count are derived. case_place and view_of then turn those flags into positions
 * on the result pages.
 */
#include "calculation/calculation.h"

#include <algorithm>

#include "calculation/detail/calculation.h"
#include "geometry/geometry.h"

namespace kontur {

namespace {

void count_solved_cases(CaseResults& results) {
    results.solved_case_count = 0;
    for (TangencyCase c : ALL_CASES) {
        const int index = case_index_of(c);
        if (results.no_solution_mask.has(c)) {
            results.case_solved[index] = 0;
        } else {
            results.case_solved[index] = 1;
            results.solved_case_count = results.solved_case_count + 1;
        }
    }
}

}  // namespace

void load_sector_degrees(const ContourInput& input, DisplaySettings& display) {
    display.sector_rad_1 = input.sector_angle_1;
    display.sector_rad_2 = input.sector_angle_2;
}

void keep_sector_degrees(ContourInput& input, const DisplaySettings& display) {
    input.sector_angle_1 = display.sector_rad_1;
    input.sector_angle_2 = display.sector_rad_2;
}

Radians sector_radians(Degrees angle) {
    return {static_cast<float>(angle.value * PI / 180.0)};
}

void reset_display_settings(DisplaySettings& display) {
    display.centre_guard_radius = 4;
    display.point_guard_radius = 4;
    display.frame_edge_colour = LIGHT_RED;
    display.frame_middle_colour = YELLOW;
    ViewWindow& first = display.view_window[0];
    first = {0, 8, 232, 232};
    // The right column starts on the left one's last pixel, 0 + 232 - 1 = 231, so they share an
    // edge; the lower row starts at 8 + 232 + 8 = 248, leaving a gap of 8.
    const float right_left = first.left + first.width - 1;
    const float lower_top = first.top + first.height + first.top;
    display.view_window[1] = {right_left, first.top, first.width, first.height};
    display.view_window[2] = {first.left, lower_top, first.width, first.height};
    display.view_window[3] = {right_left, lower_top, first.width, first.height};
    display.display_mode = 0;
    display.zoom_solution = 0;
    display.view_margin = 3;
}

void prepare_display_settings(DisplaySettings& display) {
    reset_display_settings(display);
    // Converts in place, so the pair must hold degrees on entry; a second call without reloading
    // would convert radians again. The reset leaves the pair alone.
    display.sector_rad_1 = sector_radians(Degrees{display.sector_rad_1}).value;
    display.sector_rad_2 = sector_radians(Degrees{display.sector_rad_2}).value;
    display.view_margin =
        display.view_margin + std::max(display.centre_guard_radius, display.point_guard_radius);
}

void run_calculation(const ContourInput& input, DisplaySettings& display, CaseResults& results) {
    prepare_display_settings(display);
    results.no_solution_mask = CaseSet();
    for (TangencyCase c : ALL_CASES)
        if (!compute_case(c, input, results))
            results.no_solution_mask.add(c);
    // With no case solved, case_solved and solved_case_count keep their earlier contents, so the
    // mask has to be consulted first.
    if (!results.no_solution_mask.has_every_case())
        count_solved_cases(results);
}

Calculation calculate(const ContourInput& input, float display_mode) {
    Calculation calculation;
    calculation.input = input;
    load_sector_degrees(input, calculation.display);
    run_calculation(calculation.input, calculation.display, calculation.results);
    // Set only after the run, whose reset puts display_mode back to 0.
    calculation.display.display_mode = display_mode;
    return calculation;
}

CasePlace case_place(const CaseResults& results, int case_index) {
    int solved_before = 0;
    for (int index = 0; index < case_index; ++index)
        if (results.case_solved[index] == 1)
            ++solved_before;
    // With three solved cases before it, a case gets list position 3 % 2 = 1 on page 3 / 2 + 1 =
    // 2.
    return {solved_before % 2, solved_before / 2 + 1};
}

int view_of(const CasePlace& place, int solution) {
    return 2 * place.list_position + solution;
}

}  // namespace kontur
