#include "banner/banner.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/pictures.h"
#include "text/cp437.h"

namespace kontur {
namespace {

using testing::BlankScreen;

constexpr int LEFT = 205, TOP = 463, RIGHT = 425, BOTTOM = 479;
constexpr int CENTRE_X = 315, CENTRE_Y = 471;
const int FILL_POINTS[11][2] = {{211, 468}, {227, 472}, {235, 472}, {250, 473},
                                {275, 470}, {283, 472}, {300, 472}, {363, 469},
                                {372, 468}, {403, 468}, {411, 468}};

// The background areas inside the credit box that a text's letters divide
// it into: each pixel that is neither letter nor outline gets the number of
// its 4-connected area, as the fill spreads.
struct Areas {
    std::vector<int> label;  // per pixel of the box, -1 for letter and outline
    int count = 0;
    int at(int x, int y) const { return label[(y - TOP) * (RIGHT - LEFT + 1) + (x - LEFT)]; }
};

Areas areas_of(std::string_view text) {
    BlankScreen b;
    Screen& screen = b.s.screen;
    screen.set_text_colour(14);
    screen.locate(30, 27);
    screen.print_text(text);
    screen.draw_box(LEFT, TOP, RIGHT, BOTTOM, 14);
    const int width = RIGHT - LEFT + 1;
    Areas areas;
    areas.label.assign(width * (BOTTOM - TOP + 1), -1);
    for (int y = TOP; y <= BOTTOM; ++y) {
        for (int x = LEFT; x <= RIGHT; ++x) {
            if (screen.pixel_at(x, y) == 14 || areas.at(x, y) >= 0)
                continue;
            std::vector<std::pair<int, int>> stack{{x, y}};
            areas.label[(y - TOP) * width + (x - LEFT)] = areas.count;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
                for (const auto& n : next) {
                    int& l = areas.label[(n[1] - TOP) * width + (n[0] - LEFT)];
                    if (screen.pixel_at(n[0], n[1]) == 14 || l >= 0)
                        continue;  // the outline keeps every step inside the box
                    l = areas.count;
                    stack.push_back({n[0], n[1]});
                }
            }
            ++areas.count;
        }
    }
    return areas;
}

// Whether the fill points are exactly the enclosed areas of text's letters:
// the centre lies in the open background between the letters, every point
// in an area of its own that the centre's fill cannot reach, and no other
// enclosed area is left.
bool holes_match_fill_points(std::string_view text) {
    const Areas areas = areas_of(text);
    const int outside = areas.at(CENTRE_X, CENTRE_Y);
    if (outside < 0)
        return false;
    std::set<int> holes;
    for (const auto& p : FILL_POINTS) {
        const int area = areas.at(p[0], p[1]);
        if (area < 0 || area == outside || !holes.insert(area).second)
            return false;
    }
    return areas.count == 1 + static_cast<int>(holes.size());
}

TEST(CreditBox, TheCreditTextEnclosesExactlyTheFillPoints) {
    EXPECT_EQ(CREDIT_TEXT.size(), 27u);
    EXPECT_TRUE(holes_match_fill_points(CREDIT_TEXT));
    // The check sees a missing hole, an extra one and letters over the centre.
    EXPECT_FALSE(holes_match_fill_points("Programmed by us (CAD 1.10)"));
    EXPECT_FALSE(holes_match_fill_points("Programmed by us (CAD 6.00)"));
    EXPECT_FALSE(holes_match_fill_points("Programmed bymus (CAD 1.00)"));
}

TEST(CreditBox, LeavesTheLettersInAttribute14OnABoxOfAttribute9) {
    BlankScreen reference;
    reference.s.screen.set_text_colour(14);
    reference.s.screen.locate(30, 27);
    reference.s.screen.print_text(CREDIT_TEXT);
    BlankScreen b;
    Screen& screen = b.s.screen;
    draw_credit_box(screen);
    int letters = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const bool glyph = reference.s.screen.pixel_at(x, y) == 14;
            const bool in_box = x >= LEFT && x <= RIGHT && y >= TOP && y <= BOTTOM;
            const int expected = glyph ? 14 : in_box ? 9 : 0;
            ASSERT_EQ(screen.pixel_at(x, y), expected) << x << "," << y;
            letters += glyph;
        }
    }
    EXPECT_GT(letters, 0);
    const PaletteEntry nine = screen.palette()[9];
    EXPECT_EQ(nine.red, 0);
    EXPECT_EQ(nine.green, 32);
    EXPECT_EQ(nine.blue, 32);
}

TEST(CreditBox, WritesTheLastRowWithoutScrolling) {
    BlankScreen b;
    Screen& screen = b.s.screen;
    screen.set_text_colour(7);
    screen.locate(1, 1);
    screen.print_text("top");
    draw_credit_box(screen);
    EXPECT_EQ(read_text_row(screen.pixels(), 1).substr(0, 4), "top ");
    EXPECT_TRUE(testing::cursor_at(screen, 30, 54));
}

TEST(TitleBox, DrawsTheDoubleLineBoxInRows2To5) {
    BlankScreen b;
    Screen& screen = b.s.screen;
    draw_title_box(screen);
    const std::string rows[] = {
        " \xC9" + std::string(27, '\xCD') + "\xBB ", " \xBA Konturberechnungsprogramm \xBA ",
        " \xBA         (Kreise)          \xBA ", " \xC8" + std::string(27, '\xCD') + "\xBC "};
    for (int r = 1; r <= TEXT_ROWS; ++r) {
        const std::string row = utf8_to_cp437(read_text_row(screen.pixels(), r));
        const std::string expected = r >= 2 && r <= 5
                                         ? std::string(24, ' ') + rows[r - 2] + std::string(25, ' ')
                                         : std::string(80, ' ');
        EXPECT_EQ(row, expected) << r;
    }
    for (int r = 2; r <= 5; ++r) {
        const std::string row = utf8_to_cp437(read_text_row(screen.pixels(), r));
        for (int c = 1; c <= TEXT_COLUMNS; ++c) {
            const int expected = row[c - 1] == ' ' ? -1 : 14;
            EXPECT_EQ(testing::cell_attribute(screen.pixels(), r, c), expected) << r << "," << c;
        }
    }
}

}  // namespace
}  // namespace kontur
