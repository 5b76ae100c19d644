// The values panel right of the case views: the entered circles, the centres
// and tangency points of the cases on the page (or of the enlarged solution)
// and the legend of the keys that act now. Written with the glyph font at
// pixel positions onto a screen that the caller has cleared.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "font/glyph_font.h"
#include "model/model.h"
#include "screen/screen.h"
#include "text/char_buffer.h"

namespace kontur {

// Headings and the key legend start here; point and radius lines 10 pixels further right.
inline constexpr float PANEL_LEFT = 475;
inline constexpr float PANEL_POINT_LEFT = 485;
inline constexpr float PANEL_TOP = 16;

// The panel's vertical steps, from one line's pen position to the next line's.
inline constexpr float PANEL_SECTION_STEP = 20;  // to "Berechnete Werte" and to "Funktionen"
inline constexpr float PANEL_HEADING_STEP = 14;  // from a section's heading, and to a solution
inline constexpr float PANEL_GROUP_STEP = 10;    // from a circle's or the enlargements' heading
inline constexpr float PANEL_GROUP_GAP = 15;     // after a given circle, before the enlargements
inline constexpr float PANEL_LINE_STEP = 8;      // from line to line within a group

// One line of the panel where draw_text starts it: its pen position, whether
// it is underlined, and its text in code page 437.
struct PanelLine {
    float x = 0, y = 0;
    bool underline = false;
    CharBuffer<80> text;
};

// The lines of a whole panel in drawing order. No panel comes near the capacity.
class PanelLines {
  public:
    static constexpr std::size_t CAPACITY = 64;
    void add(float x, float y, std::string_view text, bool underline = false);
    std::span<const PanelLine> lines() const { return {lines_.data(), count_}; }

  private:
    std::array<PanelLine, CAPACITY> lines_{};
    std::size_t count_ = 0;
};

// The lines of the panel. paging.shown_cases holds the cases shown on earlier
// pages, as page drawing leaves it for the call; the cases listed are those
// cases_on_page gives for it: the page_case_count cases of a page, or with
// ZOOM_SHOWN the enlarged one, whose solution zoom_solution picks (solution 1
// unless it is 2, solution 2 unless it is 1). The points of a case are named
// by its list position (0: M3 S1 S2 / M4 S3 S4, 1: M5 S5 S6 / M6 S7 S8).
PanelLines values_panel_lines(const ContourInput& input, const CaseResults& results,
                              const PagingState& paging, float zoom_solution);

// Draws the whole panel: the lines of values_panel_lines.
void show_values_panel(Screen& screen, const GlyphFont& font, const ContourInput& input,
                       const CaseResults& results, const PagingState& paging, float zoom_solution);

}  // namespace kontur
