#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "banner/banner.h"
#include "support/session.h"
#include "title/detail/example_figures.h"
#include "title/example_figures.h"
#include "title/title_screen.h"

namespace kontur {
namespace {

using testing::ScriptedScreen;

struct Box {
    int left, top, right, bottom;
    bool has_inside(int x, int y) const { return x > left && x < right && y > top && y < bottom; }
};

// The panel boxes of a figure whose frame starts at (left, top); the first
// figure's frame is at (2, 194).
std::array<Box, 4> panel_boxes(int left, int top) {
    const int dx = left - 2, dy = top - 194;
    const int lefts[4] = {4, 82, 160, 238}, rights[4] = {80, 158, 236, 314};
    std::array<Box, 4> boxes{};
    for (int k = 0; k < 4; ++k)
        boxes[k] = {lefts[k] + dx, 196 + dy, rights[k] + dx, 272 + dy};
    return boxes;
}

TEST(ExampleFrame, FirstFigureHasItsBoxesDividersAndPanels) {
    ScriptedScreen s("");
    draw_example_frame(s.screen, 2, 194, 75, 75);
    const auto& screen = s.screen;

    // Across the middle: outer 12, inner 14, then per panel its box edges in
    // 12 with the dividers in 14 between them.
    std::array<int, 330> across{};
    for (int x : {2, 4, 80, 82, 158, 160, 236, 238, 314, 316})
        across[x] = 12;
    for (int x : {3, 81, 159, 237, 315})
        across[x] = 14;
    for (int x = 0; x < 330; ++x)
        EXPECT_EQ(screen.pixel_at(x, 230), across[x]) << "x " << x;

    // Down a panel and down a divider.
    for (int y = 185; y < 285; ++y) {
        int in_panel = 0, on_divider = 0;
        if (y == 194 || y == 274)
            in_panel = on_divider = 12;
        else if (y == 195 || y == 273)
            in_panel = on_divider = 14;
        else if (y > 195 && y < 273) {
            in_panel = (y == 196 || y == 272) ? 12 : 0;
            on_divider = 14;
        }
        EXPECT_EQ(screen.pixel_at(40, y), in_panel) << "y " << y;
        EXPECT_EQ(screen.pixel_at(81, y), on_divider) << "y " << y;
    }
    // Box edges run the full width, and nothing lies outside the outer box.
    for (int x = 2; x <= 316; ++x) {
        EXPECT_EQ(screen.pixel_at(x, 194), 12) << x;
        EXPECT_EQ(screen.pixel_at(x, 274), 12) << x;
    }
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            if (x < 2 || x > 316 || y < 194 || y > 274) {
                ASSERT_EQ(screen.pixel_at(x, y), 0) << x << ", " << y;
            }
        }
    }
}

TEST(ExampleFigure, EveryPartLiesInsideItsPanelBox) {
    const struct {
        TangencyCase tangency_case;
        int frame_left, frame_top;
    } figures[] = {{TangencyCase::Opposite, 2, 194},
                   {TangencyCase::SameSide, 322, 194},
                   {TangencyCase::Between1, 2, 316},
                   {TangencyCase::Between2, 322, 316}};
    for (const auto& f : figures) {
        SCOPED_TRACE(case_index_of(f.tangency_case));
        ScriptedScreen s("");
        draw_example_figure(s.screen, f.tangency_case);
        const auto boxes = panel_boxes(f.frame_left, f.frame_top);
        std::array<std::set<int>, 4> attributes;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const int a = s.screen.pixel_at(x, y);
                if (a == 0)
                    continue;
                int panel = 0;
                while (panel < 4 && !boxes[panel].has_inside(x, y))
                    ++panel;
                ASSERT_LT(panel, 4) << "pixel outside the panels at " << x << ", " << y;
                attributes[panel].insert(a);
            }
        // Contour, auxiliary lines, centre and point guards in every panel.
        for (const auto& used : attributes)
            EXPECT_EQ(used, (std::set<int>{11, 12, 14, 15}));
    }
}

// Whether any pixel within one of (x, y) holds the attribute.
bool drawn_near(const Screen& screen, double x, double y, int attribute) {
    const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (screen.pixel_at(px + dx, py + dy) == attribute)
                return true;
    return false;
}

TEST(ExampleFigure, ArcsOfThirdCircleRunCounterClockwiseFromStartToEnd) {
    ScriptedScreen s("");
    draw_example_figure(s.screen, TangencyCase::Between2);
    const auto on_circle = [](double cx, double cy, double r, double angle) {
        return std::array<double, 2>{cx + r * std::cos(angle), cy - r * std::sin(angle)};
    };
    // Panel 1 (6.24 to 0.726) passes through angle 0 and is the short arc;
    // panel 3 (0.726 to 6.24) is the long arc on the other side.
    const struct {
        double cx, cy, r, angle;
        bool drawn;
    } points[] = {{330, 363, 35, 0.3, true},   {330, 363, 35, 1.6, false},
                  {330, 363, 35, 3.14, false}, {330, 363, 35, 4.7, false},
                  {509, 357, 23, 0.3, false},  {509, 357, 23, 1.6, true},
                  {509, 357, 23, 3.14, true},  {509, 357, 23, 4.7, true}};
    for (const auto& p : points) {
        const auto [x, y] = on_circle(p.cx, p.cy, p.r, p.angle);
        EXPECT_EQ(drawn_near(s.screen, x, y, 15), p.drawn)
            << "centre " << p.cx << ", " << p.cy << " angle " << p.angle;
    }
}

TEST(TitleScreen, AfterReturnOnlyBackgroundAndCreditColoursDiffer) {
    ScriptedScreen s("key F1\n");
    show_title_screen(s.screen, testing::built_font());
    EXPECT_TRUE(s.screen.frame().graphics);
    const Palette standard = vga_default_palette();
    const Palette& palette = s.screen.palette();
    for (int a = 0; a < 16; ++a) {
        PaletteEntry expected = standard[a];
        if (a == 0)
            expected = {0, 0, 11};
        if (a == 9)
            expected = {0, 32, 32};
        EXPECT_EQ(palette[a].red, expected.red) << a;
        EXPECT_EQ(palette[a].green, expected.green) << a;
        EXPECT_EQ(palette[a].blue, expected.blue) << a;
    }
}

TEST(TitleScreen, BottomLinesEndOnTheLastColumnAndRow) {
    ScriptedScreen s("key F1\n");
    show_title_screen(s.screen, testing::built_font());
    const Screen& screen = s.screen;
    const auto rightmost_in = [&](int top, int bottom, int from, int to) {
        int last = -1;
        for (int y = top; y <= bottom; ++y)
            for (int x = from; x <= to; ++x)
                if (screen.pixel_at(x, y) == 15)
                    last = std::max(last, x);
        return last;
    };
    EXPECT_EQ(rightmost_in(475, 479, 527, 639), 639);  // fourth line
    EXPECT_GE(rightmost_in(479, 479, 0, 204), 0);      // third line reaches row 479
    EXPECT_GE(rightmost_in(479, 479, 527, 639), 527);  // fourth line reaches row 479
    // Both left lines stay clear of the credit box, the fourth starts right of it.
    EXPECT_LT(rightmost_in(459, 479, 0, 204), 200);
    // The first visit of the data entry clears no further than this.
    EXPECT_LE(rightmost_in(459, 479, 0, 204), BOTTOM_LEFT_LINES.right);
    EXPECT_EQ(rightmost_in(459, 479, 426, 526), -1);
}

TEST(TitleScreen, DiscardsKeysTypedAheadAndWaitsForANewOne) {
    const auto result = testing::run_session("ahead abc\nshot title\nkey F1\nshot entry\n");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.events.rfind("flush 3\nshot title\n", 0), 0u) << result.events;
    const auto& title = result.captures.at("title").pixels;
    EXPECT_EQ(testing::row_text(title.data(), 8).substr(11, 58),
              "Dieses  Programm berechnet alle  Tangierungsm\xC3\xB6glichkeiten");
    EXPECT_EQ(testing::row_text(title.data(), 9).substr(11, 57),
              "zweier gegebener Kreise mit einem gegebenen dritten Kreis");
    EXPECT_EQ(testing::cell_attribute(title.data(), 8, 12), 10);
    EXPECT_EQ(testing::row_text(title.data(), 28).substr(20, 40),
              "Zum Weiterfahren eine Taste bet\xC3\xA4tigen !");
    EXPECT_EQ(testing::cell_attribute(title.data(), 28, 21), 11);
    // F1, a key without a character, left the title: the entry shows instead.
    const auto& entry = result.captures.at("entry").pixels;
    EXPECT_EQ(testing::row_text(entry.data(), 28).find("Weiterfahren"), std::string::npos);
}

TEST(TitleScreen, KeysTypedAheadAloneDoNotEndTheWait) {
    ScriptedScreen s("ahead xyz\n");
    EXPECT_THROW(show_title_screen(s.screen, testing::built_font()),
                 kontur::ScriptFinished);  // it polled on after the flush
    EXPECT_EQ(s.events.str(), "flush 3\n");
}

}  // namespace
}  // namespace kontur
