#include "screen/screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <utility>

#include "model/model.h"
#include "screen/keys.h"
#include "screen/text_font.h"
#include "support/pictures.h"
#include "text/cp437.h"

namespace kontur {
namespace {

using testing::ScriptedScreen;

// A screen whose keyboard is empty.
struct ScreenTest : ::testing::Test {
    ScriptedScreen s{""};
    Screen& screen = s.screen;

    int count_attribute(int attribute) const { return testing::count_attribute(screen, attribute); }
};

TEST_F(ScreenTest, LinesClipAtEveryEdge) {
    screen.draw_line(-10, 5, 10, 5, 3);  // left edge
    for (int x = 0; x <= 10; ++x)
        EXPECT_EQ(screen.pixel_at(x, 5), 3) << x;
    screen.draw_line(630, 7, 700, 7, 4);  // right edge
    for (int x = 630; x < 640; ++x)
        EXPECT_EQ(screen.pixel_at(x, 7), 4) << x;
    screen.draw_line(20, -50, 20, 3, 5);  // top edge
    for (int y = 0; y <= 3; ++y)
        EXPECT_EQ(screen.pixel_at(20, y), 5) << y;
    screen.draw_line(30, 470, 30, 1.0e9, 6);  // bottom edge, far beyond
    for (int y = 470; y < 480; ++y)
        EXPECT_EQ(screen.pixel_at(30, y), 6) << y;
    EXPECT_EQ(count_attribute(3), 11);
    EXPECT_EQ(count_attribute(4), 10);
    EXPECT_EQ(count_attribute(5), 4);
    EXPECT_EQ(count_attribute(6), 10);
}

TEST_F(ScreenTest, ZeroLengthLineIsOnePixel) {
    screen.draw_line(100, 100, 100, 100, 9);
    EXPECT_EQ(screen.pixel_at(100, 100), 9);
    EXPECT_EQ(count_attribute(9), 1);
}

TEST_F(ScreenTest, FractionalPositionsRoundHalvesToEven) {
    const struct {
        double at;
        int pixel;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.51, 3}, {3.49, 3}, {-0.5, 0}};
    for (const auto& c : cases) {
        screen.clear_screen();
        screen.draw_line(c.at, 10, c.at, 10, 1);
        EXPECT_EQ(screen.pixel_at(c.pixel, 10), 1) << c.at;
    }
}

TEST_F(ScreenTest, BoxesOutlineAndFillWithClipping) {
    screen.draw_box(10, 10, 20, 15, 2);
    EXPECT_EQ(count_attribute(2), 2 * 11 + 2 * 4);
    EXPECT_EQ(screen.pixel_at(15, 12), 0);
    screen.fill_box(630, 470, 700, 900, 7);  // corner, partly off the screen
    EXPECT_EQ(count_attribute(7), 10 * 10);
    screen.fill_box(-5, -5, -1, -1, 8);  // wholly off the screen
    EXPECT_EQ(count_attribute(8), 0);
}

TEST_F(ScreenTest, CirclesAreRoundAndArcsRunCounterClockwise) {
    screen.draw_circle(100, 100, 20, 15);
    for (double a = 0; a < 6.28; a += 0.1) {
        const int x = static_cast<int>(std::lround(100 + 20 * std::cos(a)));
        const int y = static_cast<int>(std::lround(100 - 20 * std::sin(a)));
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                near |= screen.pixel_at(x + dx, y + dy) == 15;
        EXPECT_TRUE(near) << a;
    }
    EXPECT_EQ(screen.pixel_at(100, 100), 0);

    // From 1 to 2 radians: the upper left part of the circle on the screen.
    screen.clear_screen();
    screen.draw_arc(300, 200, 30, 14, 1.0, 2.0);
    EXPECT_EQ(screen.pixel_at(300, 170), 14);  // straight up, angle pi/2
    EXPECT_EQ(screen.pixel_at(300, 230), 0);   // straight down
    EXPECT_EQ(screen.pixel_at(330, 200), 0);   // angle 0
}

TEST_F(ScreenTest, ArcWithLargerStartPassesThroughAngleZero) {
    screen.draw_arc(300, 200, 30, 14, 5.5, 0.5);
    EXPECT_EQ(screen.pixel_at(330, 200), 14);  // angle 0 is on the arc
    EXPECT_EQ(screen.pixel_at(270, 200), 0);   // angle pi is not
    screen.clear_screen();
    screen.draw_arc(300, 200, 30, 14, 0.5, 5.5);
    EXPECT_EQ(screen.pixel_at(330, 200), 0);
    EXPECT_EQ(screen.pixel_at(270, 200), 14);
}

// An arc is exactly the pixels of its whole circle whose angle, seen from the
// centre pixel, lies between start and end (through angle 0 when start is the
// larger), with the program's 2 pi. Compared pixel for pixel over seeded
// arcs of every size and position, also partly off the screen.
TEST_F(ScreenTest, ArcsAreTheCirclePixelsWhoseAngleLiesInTheArc) {
    std::mt19937 random(12);
    std::uniform_real_distribution<double> angle(0, TWO_PI), position(-40, 680), radius(0, 400),
        unit(0, 1);
    const double special[] = {0, TWO_PI, HALF_PI, PI, 1.5 * PI, 0.25 * PI};
    ScriptedScreen whole{""};
    std::vector<std::uint8_t> expected(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (int i = 0; i < 400; ++i) {
        const double cx = position(random), cy = position(random) * 0.75;
        const double r = i % 4 == 0 ? std::floor(radius(random) / 20) : radius(random);
        double start = angle(random), end = angle(random);
        if (i % 5 == 1)
            start = special[i / 5 % 6];
        if (i % 7 == 2)
            end = special[i / 7 % 6];
        if (i % 11 == 3)
            end = start + unit(random) * 0.02;  // a short arc
        if (i % 13 == 4)
            end = start;
        screen.clear_screen();
        screen.draw_arc(cx, cy, r, 9, start, end);
        whole.screen.clear_screen();
        whole.screen.draw_circle(cx, cy, r, 9);
        const int x0 = round_to_int(cx), y0 = round_to_int(cy);
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                std::uint8_t& want = expected[y * SCREEN_WIDTH + x];
                want = whole.screen.pixel_at(x, y);
                if (want == 0)
                    continue;
                double a = std::atan2(-static_cast<double>(y - y0), static_cast<double>(x - x0));
                if (a < 0)
                    a += TWO_PI;
                const bool inside = start <= end ? a >= start && a <= end : a >= start || a <= end;
                want = inside ? want : 0;
            }
        ASSERT_EQ(0, std::memcmp(expected.data(), screen.pixels(), expected.size()))
            << "centre (" << cx << ", " << cy << "), radius " << r << ", from " << start << " to "
            << end;
    }
}

TEST_F(ScreenTest, CircleClipsAndNegativeRadiusDrawsItsSize) {
    screen.draw_circle(0, 0, 10, 3);  // three quarters off the screen
    EXPECT_EQ(screen.pixel_at(10, 0), 3);
    EXPECT_EQ(screen.pixel_at(0, 10), 3);
    screen.clear_screen();
    screen.draw_circle(200, 200, -10, 4);
    EXPECT_EQ(screen.pixel_at(210, 200), 4);
    EXPECT_EQ(screen.pixel_at(200, 190), 4);
    screen.draw_circle(50, 50, 1.0e9, 5);  // the whole screen inside: nothing shows
    EXPECT_EQ(count_attribute(5), 0);
}

// However far out an end or a centre lies, what falls on the screen is drawn
// where the exact figure passes.
TEST_F(ScreenTest, FarLinesKeepTheirDirection) {
    const struct {
        double x1, y1, x2, y2;
        int drawn;  // one pixel per row or column it crosses on the screen
    } lines[] = {
        {320, 240, 1e12, 1.1e12, 240},
        {320 - 1e12, 240 + 3e11, 320 + 1e12, 240 - 3e11, 640},
        {100, -4e15, 101, 4e15, 480},
    };
    for (const auto& l : lines) {
        screen.clear_screen();
        screen.draw_line(l.x1, l.y1, l.x2, l.y2, 9);
        SCOPED_TRACE(::testing::Message() << "towards (" << l.x2 << ", " << l.y2 << ")");
        // Every pixel drawn lies on the line, within a pixel.
        const double dx = l.x2 - l.x1, dy = l.y2 - l.y1, length = std::hypot(dx, dy);
        int drawn = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                if (screen.pixel_at(x, y) == 9) {
                    ++drawn;
                    const double off = std::abs((x - l.x1) * dy - (y - l.y1) * dx) / length;
                    EXPECT_LE(off, 1.0) << "pixel " << x << ", " << y;
                }
        EXPECT_EQ(drawn, l.drawn);
    }
}

TEST_F(ScreenTest, HugeCirclesThatCrossTheScreenAreDrawn) {
    // Centre far below: the circle runs along row 240 from edge to edge.
    screen.draw_circle(320, 240 + 1e12, 1e12, 11);
    for (int x = 0; x < SCREEN_WIDTH; ++x)
        EXPECT_EQ(screen.pixel_at(x, 240), 11) << x;
    EXPECT_EQ(count_attribute(11), SCREEN_WIDTH);
    // Only the arc that holds the top of the circle shows.
    screen.clear_screen();
    screen.draw_arc(320, 240 + 1e12, 1e12, 12, 0, PI);
    EXPECT_EQ(count_attribute(12), SCREEN_WIDTH);
    screen.clear_screen();
    screen.draw_arc(320, 240 + 1e12, 1e12, 12, PI, TWO_PI);
    EXPECT_EQ(count_attribute(12), 0);
    // Centre far to the left, radius reaching column 100: a column of pixels.
    screen.clear_screen();
    screen.draw_circle(-5e13, 200, 5e13 + 100, 13);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        EXPECT_EQ(screen.pixel_at(100, y), 13) << y;
    EXPECT_EQ(count_attribute(13), SCREEN_HEIGHT);
}

TEST_F(ScreenTest, NonFiniteCoordinatesAreAFault) {
    EXPECT_THROW(screen.draw_line(NAN, 0, 1, 1, 1), ScreenFault);
    EXPECT_THROW(screen.draw_circle(0, INFINITY, 3, 1), ScreenFault);
    EXPECT_THROW(screen.draw_arc(0, 0, 3, 1, NAN, 1), ScreenFault);
}

TEST_F(ScreenTest, FloodFillStaysInsideAOnePixelBorderWithDiagonals) {
    // A diamond: its diagonal sides touch only at corners, a 4-connected fill
    // must still not leak through them.
    screen.draw_line(100, 50, 150, 100, 14);
    screen.draw_line(150, 100, 100, 150, 14);
    screen.draw_line(100, 150, 50, 100, 14);
    screen.draw_line(50, 100, 100, 50, 14);
    screen.flood_fill(100, 100, 9, 14);
    EXPECT_EQ(screen.pixel_at(100, 100), 9);
    EXPECT_EQ(screen.pixel_at(100, 52), 9);
    EXPECT_EQ(screen.pixel_at(10, 10), 0);
    EXPECT_EQ(screen.pixel_at(140, 60), 0);
    EXPECT_EQ(screen.pixel_at(100, 50), 14);
}

TEST_F(ScreenTest, FloodFillPaintsThroughPixelsHoldingThePaint) {
    screen.draw_box(10, 10, 60, 40, 14);
    screen.draw_line(30, 11, 30, 39, 9);  // a wall of the paint attribute
    screen.draw_box(45, 20, 50, 25, 9);   // an island of it
    screen.fill_box(47, 22, 48, 23, 3);   // something else inside the island
    screen.flood_fill(20, 20, 9, 14);
    EXPECT_EQ(screen.pixel_at(40, 20), 9);  // beyond the wall
    EXPECT_EQ(screen.pixel_at(47, 22), 9);  // inside the island
    EXPECT_EQ(screen.pixel_at(5, 5), 0);
    EXPECT_EQ(screen.pixel_at(10, 10), 14);
    screen.flood_fill(10, 10, 9, 14);  // starting on the border paints nothing
    EXPECT_EQ(screen.pixel_at(10, 10), 14);
}

// The visited map is reused from fill to fill; one fill's visits must never
// stop a later one, also after hundreds of fills.
TEST_F(ScreenTest, EveryFillOfManyPaintsItsWholeRegion) {
    screen.draw_box(10, 10, 60, 40, 14);
    const int inside = 49 * 29;
    for (int fill = 0; fill < 600; ++fill) {
        const int paint = fill % 2 ? 9 : 3;
        screen.flood_fill(20 + fill % 30, 20, paint, 14);
        ASSERT_EQ(count_attribute(paint), inside) << "fill " << fill;
    }
}

TEST_F(ScreenTest, BlocksCombineByExclusiveOrAndMustFit) {
    // 2 x 2 block: top row attributes 15 and 1, bottom row 0 and 8.
    const std::uint8_t block[] = {15, 1, 0, 8};
    screen.fill_box(0, 0, SCREEN_RIGHT, SCREEN_BOTTOM, 6);
    screen.xor_block(638, 478, 2, 2, block, 2);
    EXPECT_EQ(screen.pixel_at(638, 478), 6 ^ 15);
    EXPECT_EQ(screen.pixel_at(639, 478), 6 ^ 1);
    EXPECT_EQ(screen.pixel_at(638, 479), 6);
    EXPECT_EQ(screen.pixel_at(639, 479), 6 ^ 8);
    screen.xor_block(638, 478, 2, 2, block, 2);
    EXPECT_EQ(count_attribute(6), SCREEN_WIDTH * SCREEN_HEIGHT);
    EXPECT_THROW(screen.xor_block(639, 478, 2, 2, block, 2), ScreenFault);
    EXPECT_THROW(screen.xor_block(-1, 0, 2, 2, block, 2), ScreenFault);
}

TEST_F(ScreenTest, PaletteHoldsSixBitEntries) {
    EXPECT_EQ(screen.palette()[12].red, 63);
    EXPECT_EQ(screen.palette()[12].green, 21);
    EXPECT_EQ(screen.palette()[6].green, 21);  // brown, not dark yellow
    screen.set_palette(9, 0, 32, 32);
    EXPECT_EQ(screen.palette()[9].green, 32);
    EXPECT_EQ(channel_to_8bit(63), 255);
    EXPECT_EQ(channel_to_8bit(0), 0);
    EXPECT_THROW(screen.set_palette(16, 0, 0, 0), ScreenFault);
}

TEST_F(ScreenTest, TextReplacesWholeCellsAndReadsBack) {
    screen.fill_box(0, 0, SCREEN_RIGHT, SCREEN_BOTTOM, 5);
    screen.draw_line(0, 40, 639, 40, 6);  // two attributes in a cell read as '#'
    screen.set_text_colour(12);
    screen.locate(3, 10);
    screen.print_text("L\x94sung", false);
    const std::string row = testing::row_text(screen.pixels(), 3);
    EXPECT_EQ(row.substr(0, 9), "#########");
    EXPECT_EQ(row.substr(9, 7), "L\xC3\xB6sung");
    EXPECT_EQ(testing::row_text(screen.pixels(), 4).substr(0, 9),
              "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88");  // solid cells show the full block
    EXPECT_EQ(testing::cell_attribute(screen.pixels(), 3, 10), 12);
    EXPECT_TRUE(testing::cursor_at(screen, 3, 16));
}

TEST_F(ScreenTest, LineEndsWrapAndScrollOnlyOnALineEndAtTheLastRow) {
    screen.set_text_colour(7);
    screen.locate(1, 79);
    screen.print_text("abc", true);  // wraps after column 80
    EXPECT_EQ(testing::row_text(screen.pixels(), 1).substr(78), "ab");
    EXPECT_EQ(testing::row_text(screen.pixels(), 2).substr(0, 1), "c");
    EXPECT_TRUE(testing::cursor_at(screen, 3, 1));

    screen.locate(30, 1);
    screen.print_text("bottom", false);
    EXPECT_EQ(testing::row_text(screen.pixels(), 30).substr(0, 6), "bottom");  // no scroll
    screen.locate(30, 1);
    screen.print_text("last", true);
    EXPECT_EQ(testing::row_text(screen.pixels(), 29).substr(0, 6), "lastom");  // scrolled
    EXPECT_EQ(testing::row_text(screen.pixels(), 30), std::string(80, ' '));
    EXPECT_EQ(testing::row_text(screen.pixels(), 1).substr(0, 1), "c");
    EXPECT_TRUE(testing::cursor_at(screen, 30, 1));
}

TEST_F(ScreenTest, DoubleLineBoxGlyphsDifferFromSingleLineOnes) {
    const std::pair<int, int> pairs[] = {{0xC9, 0xDA}, {0xCD, 0xC4}, {0xBB, 0xBF},
                                         {0xBA, 0xB3}, {0xC8, 0xC0}, {0xBC, 0xD9}};
    for (const auto& [double_line, single_line] : pairs) {
        EXPECT_NE(TEXT_FONT[double_line], TEXT_FONT[single_line]) << double_line;
        EXPECT_NE(TEXT_FONT[double_line], TextGlyph{}) << double_line;
    }
}

// A device presents only when the change count moved, so every operation that
// may alter the picture must move it, and reading or waiting must not.
TEST_F(ScreenTest, ChangeCountMovesWithEveryChangeOfThePicture) {
    const std::pair<const char*, std::function<void(Screen&)>> changes[] = {
        {"set_graphics_mode", [](Screen& on) { on.set_graphics_mode(true); }},
        {"clear_screen", [](Screen& on) { on.clear_screen(); }},
        {"set_palette", [](Screen& on) { on.set_palette(3, 1, 2, 3); }},
        {"print_text", [](Screen& on) { on.print_text("a"); }},
        {"print_spaces", [](Screen& on) { on.print_spaces(1); }},
        {"line end on the last row",
         [](Screen& on) {
             on.locate(30, 1);
             on.print_text("", true);
         }},
        {"draw_line", [](Screen& on) { on.draw_line(1, 1, 5, 5, 2); }},
        {"draw_box", [](Screen& on) { on.draw_box(1, 1, 5, 5, 2); }},
        {"fill_box", [](Screen& on) { on.fill_box(1, 1, 5, 5, 2); }},
        {"draw_circle", [](Screen& on) { on.draw_circle(50, 50, 9, 2); }},
        {"draw_arc", [](Screen& on) { on.draw_arc(50, 50, 9, 2, 0, 1); }},
        {"flood_fill", [](Screen& on) { on.flood_fill(300, 300, 4, 15); }},
        {"xor_block",
         [](Screen& on) {
             const std::uint8_t block[] = {1};
             on.xor_block(9, 9, 1, 1, block, 1);
         }},
    };
    for (const auto& [name, change] : changes) {
        const std::uint64_t before = screen.frame().change_count;
        change(screen);
        EXPECT_GT(screen.frame().change_count, before) << name;
    }
    const std::pair<const char*, std::function<void(Screen&)>> no_changes[] = {
        {"locate", [](Screen& on) { on.locate(4, 4); }},
        {"set_text_colour", [](Screen& on) { on.set_text_colour(9); }},
        {"flush_keyboard", [](Screen& on) { on.flush_keyboard(); }},
        {"beep", [](Screen& on) { on.beep(); }},
        {"frame", [](Screen& on) { (void)on.frame(); }},
    };
    for (const auto& [name, no_change] : no_changes) {
        const std::uint64_t before = screen.frame().change_count;
        no_change(screen);
        EXPECT_EQ(screen.frame().change_count, before) << name;
    }
}

TEST(ReadField, EchoesEditsAndTrims) {
    ScriptedScreen s("type  12,5x\nkey Backspace\nkey Left\ntype  \nkey Enter\n");
    s.screen.set_text_colour(13);
    s.screen.locate(9, 59);
    EXPECT_EQ(s.screen.read_field(), "12,5");
    EXPECT_EQ(testing::row_text(s.screen.pixels(), 9).substr(58), " 12,5                 ");
    EXPECT_EQ(testing::cell_attribute(s.screen.pixels(), 9, 60), 13);
    EXPECT_TRUE(testing::cursor_at(s.screen, 10, 1));
}

TEST(ReadField, BlanksComeBackEmptyAndTypingStopsAtTheLastColumn) {
    ScriptedScreen s("type    \nkey Enter\ntype abcdefgh\nkey Enter\n");
    s.screen.set_text_colour(7);
    s.screen.locate(5, 10);
    EXPECT_EQ(s.screen.read_field(), "");
    s.screen.locate(5, 76);
    EXPECT_EQ(s.screen.read_field(), "abcde");
    EXPECT_EQ(testing::row_text(s.screen.pixels(), 5).substr(75), "abcde");
    EXPECT_EQ(testing::row_text(s.screen.pixels(), 6).substr(0, 3), "   ");
}

TEST(Keys, NamesMapToPcKeyStrings) {
    EXPECT_EQ(key_from_name("Enter"), "\r");
    EXPECT_EQ(key_from_name("Up"), std::string("\0H", 2));
    EXPECT_EQ(key_from_name("F1"), std::string("\0;", 2));
    EXPECT_EQ(key_from_name("F12"), std::string("\0\x86", 2));
    EXPECT_EQ(key_from_name("\xC3\xA4"), "\x84");  // ä
    EXPECT_EQ(key_from_name("Nonsense"), "");
    EXPECT_EQ(utf8_to_cp437("\xC3\x9F\xC2\xB0\xE2\x82\xAC"), "\xE1\xF8");  // ß ° and no euro
}

}  // namespace
}  // namespace kontur
