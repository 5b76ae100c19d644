// Everything the program keeps for the whole run, created once at start-up
// and handed by reference to the parts that read or write it.
#pragma once

#include "font/glyph_font.h"
#include "model/model.h"

namespace kontur {

struct ProgramState {
    GlyphFont font;
    ContourInput input;
    DisplaySettings display;
    CaseResults results;
    PagingState paging;
    float first_run = 1;
};

// The settings every calculation starts from (view windows, guard radii,
// frame colours, display mode, zoom, margin 3). The one place of their values.
void reset_display_settings(DisplaySettings& display);
// The settings a calculation draws with: reset, the sector angles (degrees in
// sector_rad_1/2) turned into radians, the margin widened by the larger guard radius.
void prepare_display_settings(DisplaySettings& display);

}  // namespace kontur
