// The values panel right of the case views: the entered circles, the centres
// and tangency points of the cases on the page (or of the enlarged solution)
// and the legend of the keys that act now. Written with the glyph font at
// pixel positions onto a screen that the caller has cleared.
#pragma once

#include <string_view>

#include "font/glyph_font.h"
#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

// Headings and the key legend start here; point and radius lines 10 pixels further right.
inline constexpr float PANEL_LEFT = 475;
inline constexpr float PANEL_POINT_LEFT = 485;
inline constexpr float PANEL_TOP = 16;

// Draws the whole panel. paging.shown_cases holds the cases shown on earlier
// pages, as page drawing leaves it for the call; the cases listed are those
// cases_on_page gives for it: the page_case_count cases of a page, or with
// ZOOM_SHOWN the enlarged one, whose solution zoom_solution picks.
void show_values_panel(Screen& screen, const GlyphFont& font, const ContourInput& input,
                       const CaseResults& results, const PagingState& paging,
                       const float& zoom_solution);

// Lists the points of one case: solution 1 unless zoom_solution is 2,
// solution 2 unless it is 1, named by list_position (0: M3 S1 S2 / M4 S3 S4,
// 1: M5 S5 S6 / M6 S7 S8). Advances pen_y by 54 per listed solution.
void list_case_values(Screen& screen, const GlyphFont& font, const float& pen_x, float& pen_y,
                      const CaseSolution& solution_1, const CaseSolution& solution_2,
                      const float& list_position, const float& zoom_solution);

// Two lines for one point: the label and "X  = " with the number at pen_y,
// "Y  = " with the number 8 pixels lower; pen_y ends on the second line.
void draw_point_values(Screen& screen, const GlyphFont& font, const float& pen_x, float& pen_y,
                       std::string_view label, const float& x_value, const float& y_value);

}  // namespace kontur
