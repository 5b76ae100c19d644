/*
 * Plays scripted keys into the data-entry screen and checks what it draws, when it beeps and which
 * values it leaves behind. A test builds an Entry, may replace its values, calls run and then
 * reads text, colours and pixels back from the same Screen. With an empty script the run stops at
 * the first waiting field, which leaves the freshly drawn form to look at; thirteen accepted
 * entries bring it to its end. The checks of headings and field lines are shared by first and
 * repeat visits, which differ in the values shown. One test plays a whole session instead, to see
 * values carried into the next calculation.
 */
#include "entry/data_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calculation/calculation.h"
#include "support/session.h"
#include "text/cp437.h"

namespace kontur {
namespace {

using testing::ScriptedScreen;
using testing::type_fields;

const std::string BLANK_ROW(80, ' ');

// The data-entry screen on a scripted keyboard, with the values program
// control hands it: the sector angles in degrees in the working pair.
struct Entry {
    // The script must hold every key the test needs, since nothing can be added later. The numbers
    // 1 to 7 are there so that a test can tell whether the screen overwrote them.
    explicit Entry(const std::string& script) : s(script) {
        s.screen.set_graphics_mode(true);
        // The starting sector angles and colours, and seven numbers.
        input.x1 = 1, input.y1 = 2, input.r1 = 3;
        input.x2 = 4, input.y2 = 5, input.r2 = 6;
        input.r3 = 7;
        // Fills the working pair from the input as it is now. A test that assigns a new input
        // afterwards must set sector_rad_1 and sector_rad_2 itself, or the screen works with the
        // old angles.
        load_sector_degrees(input, display);
    }
    // Runs the screen; false when the script ran out while a field waited.
    bool run(float first_run) {
        try {
            run_data_entry(s.screen, first_run, input, display);
        } catch (const ScriptFinished&) {
            // Not a failure: what was drawn up to this point stays on the Screen, and tests with a
            // short script go on to inspect it.
            return false;
        }
        return true;
    }
    const std::uint8_t* pixels() const { return s.screen.pixels(); }
    // Row r as code page 437, one character per column.
    std::string row(int r) const { return utf8_to_cp437(read_text_row(pixels(), r)); }
    // Columns count from 1, and the slice is as long as the expected text: row_from(6, 34,
    // "Dateneingabe") takes 12 characters from index 33. Expected text must be in code page 437,
    // where a byte is a column.
    std::string row_from(int r, int c, std::string_view expected) const {
        return row(r).substr(c - 1, expected.size());
    }
    int attribute(int r, int c) const { return testing::cell_attribute(pixels(), r, c); }

    ScriptedScreen s;
    ContourInput input;
    DisplaySettings display;
};

// Ten characters wide, like a number in its picture such as "(  12.500)", so hint and value fill
// the same columns.
const std::string HINT = "(\xF1\xF9\xF9\xF9.\xF9\xF9\xF9)";

// In field order, which the tests index by. Label lengths make up for the width of the value, so
// that each value ends in column 55: from column 23, 23 + 10, 28 + 5 and 29 + 4 characters all
// make 33.
const struct {
    int row;
    const char* label;
} FIELD_ROWS[] = {
    {9, "Mittelpunkt in X       "},        {10, "Mittelpunkt in Y       "},
    {11, "Radius                 "},       {13, "Mittelpunkt in X       "},
    {14, "Mittelpunkt in Y       "},       {15, "Radius                 "},
    {17, "Radius                 "},       {20, "Sektorwinkel des 1. Kreises "},
    {21, "Sektorwinkel des 2. Kreises "},  {23, "Kontur                       "},
    {24, "Hilfslinien                  "}, {25, "Kreismittelpunktschutzkreise "},
    {26, "Tangierungspunktschutzkreise "},
};

void expect_headings(const Entry& e) {
    EXPECT_EQ(e.row_from(6, 34, "Dateneingabe"), "Dateneingabe");
    EXPECT_EQ(e.attribute(6, 34), 12);
    // The line under the heading. At 8 pixels a column the twelve letters cover x 264 to 359, so
    // it reaches slightly past them on both sides; the check after the loop pins its right end.
    for (int x = 262; x <= 360; ++x)
        EXPECT_EQ(e.s.screen.pixel_at(x, 96), 12) << x;
    EXPECT_NE(e.s.screen.pixel_at(361, 96), 12);
    const struct {
        int row;
        const char* text;
    } sections[] = {{8, "Kreis 1:"},
                    {12, "Kreis 2:"},
                    {16, "Kreis 3:"},
                    {19, "Sektorwinkel:"},
                    {22, "Farben:"}};
    for (const auto& section : sections) {
        // Compares all 80 columns, so leftovers beside the section title fail too: for "Kreis 1:"
        // that is 12 blanks, 8 characters and 60 blanks.
        EXPECT_EQ(e.row(section.row), std::string(12, ' ') + section.text +
                                          BLANK_ROW.substr(12 + strlen(section.text)));
        EXPECT_EQ(e.attribute(section.row, 13), 14);
    }
}

// Every field line shows its label, the value or hint, and " :", in their colours.
void expect_field_lines(const Entry& e, const std::string (&shown)[13]) {
    for (int i = 0; i < 13; ++i) {
        const auto& f = FIELD_ROWS[i];
        const std::string line = std::string(f.label) + shown[i] + " :";
        EXPECT_EQ(e.row_from(f.row, 23, line), line) << f.row;
        EXPECT_EQ(e.attribute(f.row, 23), 11) << f.row;
        EXPECT_EQ(e.attribute(f.row, 55), 13) << f.row;  // every value ends in column 55
        EXPECT_EQ(e.attribute(f.row, 57), 11) << f.row;
    }
}

TEST(DataEntry, FirstVisitClearsTheTitleScreenAndShowsHints) {
    Entry e("");
    Screen& screen = e.s.screen;
    screen.fill_box(0, 0, SCREEN_RIGHT, SCREEN_BOTTOM, 5);  // what the title screen left
    EXPECT_FALSE(e.run(1));
    // The three cleared rectangles, and what stays of the title screen around them.
    const struct {
        // Points lie on both sides of the edges: y 105 keeps colour 5 while y 106 is cleared, and
        // on the bottom line x 526 keeps it while 527 is cleared.
        int x, y, attribute;
    } pixels[] = {{0, 106, 0},   {639, 462, 0}, {0, 105, 5},   {639, 463, 5},
                  {0, 479, 0},   {100, 459, 0}, {101, 479, 5}, {527, 475, 0},
                  {639, 479, 0}, {527, 474, 5}, {526, 479, 5}, {320, 470, 5}};
    for (const auto& p : pixels)
        EXPECT_EQ(screen.pixel_at(p.x, p.y), p.attribute) << p.x << "," << p.y;
    expect_headings(e);
    expect_field_lines(e, {HINT, HINT, HINT, HINT, HINT, HINT, HINT, "( 60)", "( 60)", "(15)",
                           "(12)", "(14)", "(11)"});
    // The numbers still to be typed.
    const float numbers[] = {e.input.x1, e.input.y1, e.input.r1, e.input.x2,
                             e.input.y2, e.input.r2, e.input.r3};
    // Entry had set these to 1 to 7, so the first visit itself must have replaced them.
    for (float v : numbers)
        EXPECT_EQ(v, NO_VALUE);
}

TEST(DataEntry, FirstVisitRefusesEnterOnTheFirstField) {
    // The 7 is typed without Enter, so the field is still waiting when the shot is taken and the
    // script runs out.
    Entry e("key Enter\ntype 7\nshot waiting\n");
    EXPECT_FALSE(e.run(1));
    EXPECT_EQ(e.s.events.str(), "beep\nshot waiting\n");
    const auto& waiting = e.s.device.captures().at("waiting").pixels;
    EXPECT_EQ(read_text_row(waiting.data(), 28),
              std::string(22, ' ') + "Es muss ein Wert eingegeben werden !" + std::string(22, ' '));
    EXPECT_EQ(testing::cell_attribute(waiting.data(), 28, 23), 12);
    // The next attempt is typed on row 9 again.
    EXPECT_EQ(utf8_to_cp437(read_text_row(waiting.data(), 9)).substr(56),
              ": 7" + BLANK_ROW.substr(59));
}

TEST(DataEntry, RepeatVisitShowsTheBoxesAndEveryValueThroughItsPicture) {
    Entry e("");
    e.input = {12.5f, -0.5f, 0, 999.999f, -999.999f, 0.25f, 7, 60, 60, 15, 9, 0, 11};
    // Differs from the 60 in the input on purpose: the form must show 360 and 5, the working pair.
    e.display.sector_rad_1 = 360;
    e.display.sector_rad_2 = 5;
    EXPECT_FALSE(e.run(0));
    const std::string title_box[] = {
        " \xC9" + std::string(27, '\xCD') + "\xBB ", " \xBA Konturberechnungsprogramm \xBA ",
        " \xBA         (Kreise)          \xBA ", " \xC8" + std::string(27, '\xCD') + "\xBC "};
    for (int r = 2; r <= 5; ++r)
        EXPECT_EQ(e.row(r), std::string(24, ' ') + title_box[r - 2] + std::string(25, ' ')) << r;
    EXPECT_EQ(e.attribute(3, 28), 14);
    EXPECT_EQ(e.s.screen.pixel_at(315, 471), 9);  // the credit box
    EXPECT_EQ(e.s.screen.palette()[9].green, 32);
    expect_headings(e);
    expect_field_lines(
        e, {"(  12.500)", "(  -0.500)", "(   0.000)", "( 999.999)", "(-999.999)", "(   0.250)",
            "(   7.000)", "(360)", "(  5)", "(15)", "( 9)", "( 0)", "(11)"});
}

TEST(DataEntry, EnterOnEveryFieldOfARepeatVisitKeepsEveryValue) {
    std::string enters;
    for (int i = 0; i < 13; ++i)
        enters += "key Enter\n";
    Entry e(enters);
    // Several values are 0, to show that Enter keeps a zero rather than treating it as a missing
    // value.
    e.input = {12.5f, -0.5f, 3, -20, 0, 4.125f, 0, 60, 60, 0, 12, 14, 11};
    e.display.sector_rad_1 = 0;
    e.display.sector_rad_2 = 360;
    const ContourInput before = e.input;
    ASSERT_TRUE(e.run(0));
    EXPECT_EQ(e.s.events.str(), "");
    const float now[] = {e.input.x1,
                         e.input.y1,
                         e.input.r1,
                         e.input.x2,
                         e.input.y2,
                         e.input.r2,
                         e.input.r3,
                         e.display.sector_rad_1,
                         e.display.sector_rad_2,
                         e.input.contour_colour,
                         e.input.aux_line_colour,
                         e.input.centre_guard_colour,
                         e.input.point_guard_colour};
    const float was[] = {before.x1, before.y1, before.r1, before.x2, before.y2,
                         before.r2, before.r3, 0,         360,       before.contour_colour,
                         12,        14,        11};
    const char* shown[] = {" 12.5 ", "-.5 ",  " 3 ", "-20 ", " 0 ",  " 4.125 ", " 0 ",
                           " 0 ",    " 360 ", " 0 ", " 12 ", " 14 ", " 11 "};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(now[i], was[i]) << i;
        const int row = FIELD_ROWS[i].row;
        // A positive number is written with a blank in place of the sign. Checking " 12.5 " from
        // column 58 and "-.5 " from column 59 puts the first visible character in column 59 either
        // way.
        const int from = now[i] >= 0 ? 58 : 59;
        EXPECT_EQ(e.row(row).substr(from - 1, strlen(shown[i])), shown[i]) << row;
        EXPECT_EQ(e.attribute(row, 59), 12) << row;
    }
    EXPECT_EQ(e.input.sector_angle_1, before.sector_angle_1);  // only the working pair is edited
}

TEST(DataEntry, EditsTheThirteenFieldsInOrderWithTheirKinds) {
    // Each field first gets an entry its kind refuses, then one it keeps.
    Entry e(type_fields({"1000", "1.0004", "1000", "-2.5", "1000", "3",    "1000", "-4",  "1000",
                         "0",    "1000",   "5.5",  "1000", "6",    "361",  "59.5", "361", "90",
                         "16",   "7.5",    "16",   "0",    "16",   "14.5", "16",   "3"}));
    ASSERT_TRUE(e.run(1));
    std::string beeps;
    for (int i = 0; i < 13; ++i)
        beeps += "beep\n";
    // One beep for each refused entry and none for the kept ones: 1000 for the numbers, 361 for
    // the angles, 16 for the colours.
    EXPECT_EQ(e.s.events.str(), beeps);
    const ContourInput& in = e.input;
    EXPECT_EQ(in.x1, 1);
    EXPECT_EQ(in.y1, -2.5f);
    EXPECT_EQ(in.r1, 3);
    EXPECT_EQ(in.x2, -4);
    EXPECT_EQ(in.y2, 0);
    EXPECT_EQ(in.r2, 5.5f);
    EXPECT_EQ(in.r3, 6);
    // Angles and colours become whole numbers, with halves going to the even neighbour: 59.5 gives
    // 60 and 7.5 gives 8, but 14.5 gives 14. The coordinate 1.0004 above became 1.
    EXPECT_EQ(e.display.sector_rad_1, 60);
    EXPECT_EQ(e.display.sector_rad_2, 90);
    EXPECT_EQ(in.contour_colour, 8);
    EXPECT_EQ(in.aux_line_colour, 0);
    EXPECT_EQ(in.centre_guard_colour, 14);
    EXPECT_EQ(in.point_guard_colour, 3);
    // The previous value stays in its picture; the new one stands at column 59.
    EXPECT_EQ(e.row(20).substr(22),
              "Sektorwinkel des 1. Kreises ( 60) : 60 " + std::string(19, ' '));
    // Row 28 is where a refused Enter puts its message; nothing may be left there at the end.
    EXPECT_EQ(e.row(28), BLANK_ROW);
}

TEST(DataEntry, ValuesStayForTheNextCalculation) {
    const auto result = testing::run_session(
        "key x\n" +
        type_fields({"12.5", "-0.5", "2", "10", "0", "2", "8", "90", "", "", "", "", "4"}) +
        "key N\nshot again\n");
    // Stops here if the session broke off, because at() below throws when the shot was never
    // taken.
    ASSERT_TRUE(result.finished);
    const auto& again = result.captures.at("again").pixels;
    EXPECT_EQ(read_text_row(again.data(), 9).substr(22, 35), "Mittelpunkt in X       (  12.500) :");
    EXPECT_EQ(read_text_row(again.data(), 10).substr(22, 35),
              "Mittelpunkt in Y       (  -0.500) :");
    EXPECT_EQ(read_text_row(again.data(), 20).substr(22, 35),
              "Sektorwinkel des 1. Kreises ( 90) :");
    EXPECT_EQ(read_text_row(again.data(), 21).substr(22, 35),
              "Sektorwinkel des 2. Kreises ( 60) :");
    EXPECT_EQ(read_text_row(again.data(), 26).substr(22, 35),
              "Tangierungspunktschutzkreise ( 4) :");
}

// A field's spoken name is its section and label as the screen shows them.
TEST(DataEntry, FieldNamesJoinTheSectionAndTheLabel) {
    // Fields count from 0 through all sections. The section loses its colon and the label its
    // padding, and the section is what tells the fields labelled "Radius" apart.
    const struct {
        int field;
        const char* name;
    } cases[] = {
        {0, "Kreis 1, Mittelpunkt in X"},
        {5, "Kreis 2, Radius"},
        {6, "Kreis 3, Radius"},
        {8, "Sektorwinkel, Sektorwinkel des 2. Kreises"},
        {12, "Farben, Tangierungspunktschutzkreise"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entry_field_name(c.field), c.name) << c.field;
}

}  // namespace
}  // namespace kontur
