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

}  // namespace kontur
