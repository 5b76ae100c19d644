// A whole calculation without pixels: the settings a calculation starts from,
// the four cases of the entered values and which of them are solved, and
// where a solved case stands on the result pages.
#pragma once

#include "model/model.h"

namespace kontur {

// The sector angles' working pair, sector_rad_1 and sector_rad_2, holds the
// entered degrees while the data entry edits them and radians from the
// calculation on. These are the only places that move the angles between
// the entered values and the pair.
// The pair loaded with the degrees of input.
void load_sector_degrees(const ContourInput& input, DisplaySettings& display);
// The degrees in the pair, as the data entry accepted them, back into input.
void keep_sector_degrees(ContourInput& input, const DisplaySettings& display);
// A sector angle in degrees as the radians the drawing reads.
Radians sector_radians(Degrees angle);

// The settings every calculation starts from (view windows, guard radii,
// frame colours, display mode, zoom, margin 3). The one place of their values.
void reset_display_settings(DisplaySettings& display);

// One calculation: radians, reset settings, the four cases, the solved flags.
void run_calculation(const ContourInput& input, DisplaySettings& display, CaseResults& results);

struct Calculation {
    ContourInput input;
    DisplaySettings display;  // as a result page starts, in the chosen display mode
    CaseResults results;
};

// input holds the sector angles in degrees.
Calculation calculate(const ContourInput& input, float display_mode);

// Where a case's two solutions stand on the result pages: the first and
// second solved case of a page take views 1 and 2, 3 and 4, and so on.
struct CasePlace {
    int list_position = 0;  // 0 or 1: the row of the page
    int page = 1;           // 1 or 2: the result page, W showing the second
};
CasePlace case_place(const CaseResults& results, int case_index);

// The view (0..3) that shows solution (0 or 1) of a case at place.
int view_of(const CasePlace& place, int solution);

}  // namespace kontur
