// The double-line title box and the filled credit box, drawn by the title
// screen and again by every later visit of the data-entry screen.
#pragma once

#include <string_view>

#include "screen/screen.h"

namespace kontur {

// The credit line: 27 characters on row 30 from column 27. Its letters enclose
// exactly the areas that draw_credit_box fills one by one.
inline constexpr std::string_view CREDIT_TEXT = "Programmed by us (CAD 1.00)";

// Rows 2 to 5 from column 25 in attribute 14.
void draw_title_box(Screen& screen);
// The credit line on row 30 and its box filled in attribute 9 (set to red 0,
// green 32, blue 32).
void draw_credit_box(Screen& screen);

}  // namespace kontur
