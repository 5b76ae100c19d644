// One calculation as kontur-calc runs it: the entered values through the same
// computation as the interactive program, and the names the result pages give
// to the points of every solved case.
#pragma once

#include <array>
#include <string>

#include "model/model.h"

namespace kontur {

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
};
CasePlace case_place(const CaseResults& results, int case_index);

// The view (0..3) that shows solution (0 or 1) of a case at place.
int view_of(const CasePlace& place, int solution);

// Captions of the cases in UTF-8, as the result pages write them.
std::string case_caption_utf8(int case_index);

// number_to_text without its padding blanks.
std::string plain_number(float value);

}  // namespace kontur
