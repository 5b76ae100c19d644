// What the title screen and the data-entry screen share: the double-line
// title box at the top, the filled credit box at the bottom edge, and where the
// title screen's own content lies between them, which the first visit of the
// data entry clears while the two boxes stay.
#pragma once

#include <string_view>

#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

// The credit line: 27 characters on row 30 from column 27. Its letters enclose
// exactly the areas that draw_credit_box fills one by one.
inline constexpr std::string_view CREDIT_TEXT = "Programmed by us (CAD 1.00)";

// The outline of the credit box.
inline constexpr PixelRect CREDIT_BOX{205, 463, 425, 479};

// The title screen's layout below the title box. Its content starts with the
// description's frame and ends above the credit box; the bottom lines stand in
// the corners beside the credit box: three on the left, BOTTOM_LINE_STEP apart
// from the rectangle's top-left pen position, one on the right at its rectangle's.
inline constexpr PixelRect DESCRIPTION_BOX{78, 106, 553, 148};
inline constexpr PixelRect BOTTOM_LEFT_LINES{0, 459, 100, SCREEN_BOTTOM};
inline constexpr PixelRect BOTTOM_RIGHT_LINE{527, 475, SCREEN_RIGHT, SCREEN_BOTTOM};
inline constexpr float BOTTOM_LINE_STEP = 8;

// Rows 2 to 5 from column 25 in attribute 14.
void draw_title_box(Screen& screen);
// The credit line on row 30 and its box filled in attribute 9 (set to red 0,
// green 32, blue 32).
void draw_credit_box(Screen& screen);

}  // namespace kontur
