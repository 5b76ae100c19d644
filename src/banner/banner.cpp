#include "banner/banner.h"

#include <array>
#include <string_view>

#include "palette/run_palette.h"

namespace kontur {

namespace {

constexpr int TITLE_COLUMN = 25;
constexpr int CREDIT_ROW = 30;
constexpr int CREDIT_COLUMN = 27;

// The credit box's centre, which lies between letters.
constexpr double CREDIT_CENTRE_X = (CREDIT_BOX.left + CREDIT_BOX.right) / 2;
constexpr double CREDIT_CENTRE_Y = (CREDIT_BOX.top + CREDIT_BOX.bottom) / 2;

// One point inside each background area that a letter of CREDIT_TEXT
// encloses, where the fill from the centre cannot reach.
constexpr std::array<PlanePoint, 11> LETTER_HOLES = {{{211, 468},
                                                      {227, 472},
                                                      {235, 472},
                                                      {250, 473},
                                                      {275, 470},
                                                      {283, 472},
                                                      {300, 472},
                                                      {363, 469},
                                                      {372, 468},
                                                      {403, 468},
                                                      {411, 468}}};

// A row of the title box: a blank, the corner, 27 double-line bars, the
// other corner, a blank. Made at compile time, so drawing the box needs no heap.
constexpr int BOX_ROW_LENGTH = 31;
using BoxRow = std::array<char, BOX_ROW_LENGTH>;

constexpr BoxRow double_line(char left, char right) {
    BoxRow row{};
    row.fill('\xCD');
    row.front() = row.back() = ' ';
    row[1] = left;
    row[BOX_ROW_LENGTH - 2] = right;
    return row;
}

constexpr BoxRow TOP_ROW = double_line('\xC9', '\xBB');
constexpr BoxRow BOTTOM_ROW = double_line('\xC8', '\xBC');

}  // namespace

void draw_title_box(Screen& screen) {
    const std::array<std::string_view, 4> rows = {
        std::string_view(TOP_ROW.data(), TOP_ROW.size()),
        " \xBA Konturberechnungsprogramm \xBA ",
        " \xBA         (Kreise)          \xBA ",
        std::string_view(BOTTOM_ROW.data(), BOTTOM_ROW.size()),
    };
    screen.set_text_colour(YELLOW);
    for (int i = 0; i < 4; ++i) {
        screen.locate(2 + i, TITLE_COLUMN);
        screen.print_text(rows[i], true);
    }
}

void draw_credit_box(Screen& screen) {
    screen.set_text_colour(YELLOW);
    screen.locate(CREDIT_ROW, CREDIT_COLUMN);
    // Without a line end, so that the last row does not scroll.
    screen.print_text(CREDIT_TEXT);
    screen.set_palette(LIGHT_BLUE, CREDIT_FILL_COLOUR.red, CREDIT_FILL_COLOUR.green,
                       CREDIT_FILL_COLOUR.blue);
    screen.draw_box(CREDIT_BOX.left, CREDIT_BOX.top, CREDIT_BOX.right, CREDIT_BOX.bottom, YELLOW);
    screen.flood_fill(CREDIT_CENTRE_X, CREDIT_CENTRE_Y, LIGHT_BLUE, YELLOW);
    screen.draw_box(CREDIT_BOX.left, CREDIT_BOX.top, CREDIT_BOX.right, CREDIT_BOX.bottom,
                    LIGHT_BLUE);
    // The fill stopped at the letters; their enclosed areas are filled one by one.
    for (const PlanePoint& hole : LETTER_HOLES)
        screen.flood_fill(hole.x, hole.y, LIGHT_BLUE, YELLOW);
}

}  // namespace kontur
