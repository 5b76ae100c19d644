// The data-entry screen: the thirteen fields of a calculation, edited in place.
#pragma once

#include <functional>
#include <string>

#include "fields/fields.h"
#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

// The fields of the screen, edited in the order of INPUT_FIELDS: x1, y1, r1,
// x2, y2, r2, r3, the two sector angles and the four colours.
inline constexpr int ENTRY_FIELD_COUNT = static_cast<int>(INPUT_FIELD_COUNT);

// The screen's name of field (0 to 12), code page 437: its section and its
// label, as "Kreis 1, Mittelpunkt in X" (for what speaks the screen aloud).
std::string entry_field_name(int field);

// Told the index of the field about to be edited (0 to 12), and ENTRY_FIELD_COUNT
// once the last field is accepted.
using FieldWatcher = std::function<void(int field)>;

// Edits input field by field; the sector angles are edited in degrees in
// display.sector_rad_1 and display.sector_rad_2. first_run exactly 1 is the
// first visit after the title screen.
void run_data_entry(Screen& screen, float first_run, ContourInput& input, DisplaySettings& display,
                    const FieldWatcher& watcher = {});

}  // namespace kontur
