// The data-entry screen: the thirteen fields of a calculation, edited in place.
#pragma once

#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

// Edits input field by field; the sector angles are edited in degrees in
// display.sector_rad_1 and display.sector_rad_2. first_run exactly 1 is the
// first visit after the title screen.
void run_data_entry(Screen& screen, const float& first_run, ContourInput& input,
                    DisplaySettings& display);

}  // namespace kontur
