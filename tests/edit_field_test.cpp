/*
 * Drives edit_field with scripted keys and checks the text cells of the field's row and of message
 * row 28, the event log with its beeps, and the stored number. Each test builds an Edit from a
 * script, calls run and then reads the target, the final screen or a shot taken in mid-entry. A
 * refused entry leaves the editor waiting, so a script goes on to an acceptable entry unless the
 * test wants it to run out.
 */
#include "entry/edit_field.h"

#include <gtest/gtest.h>

#include <string>

#include "model/model.h"
#include "support/session.h"

namespace kontur {
namespace {

using testing::ScriptedScreen;

constexpr FieldKind VALUE = FieldKind::Value, ANGLE = FieldKind::Angle, COLOUR = FieldKind::Colour;
const std::string BLANK_ROW(80, ' ');

const char* const EMPTY_MESSAGE = "Es muss ein Wert eingegeben werden !";
const char* const VALUE_MESSAGE = "Wert muss zwischen 999.999 und -999.999 sein !";
// The degree sign is two bytes in UTF-8 but one cell on the screen, so this text has 41 bytes and
// 39 cells; message_row is therefore given the cell count instead of taking size().
const char* const ANGLE_MESSAGE = "Winkel muss zwischen 0\xC2\xB0 und 360\xC2\xB0 sein !";  // UTF-8
const char* const COLOUR_MESSAGE = "Farbwert muss zwischen 0 und 15 sein !";

// The script keys of entries, each ended with Enter.
std::string entries(std::initializer_list<std::string> texts) {
    std::string script;
    for (const std::string& t : texts)
        script += (t.empty() ? "" : "type " + t + "\n") + "key Enter\n";
    return script;
}

// One field edited at row 9, column 59, on a screen in graphics mode.
struct Edit {
    explicit Edit(const std::string& script, float start = 5) : s(script), target(start) {
        s.screen.set_graphics_mode(true);
    }
    // Runs the editor; false when the script ran out while it still waited.
    bool run(FieldKind kind, float row = 9) {
        const float column = FIELD_COLUMN;
        // The exception means that a key was wanted and none was left. Catching it here turns an
        // endless wait into a result and leaves the screen and events readable.
        try {
            edit_field(s.screen, row, column, target, kind);
        } catch (const ScriptFinished&) {
            return false;
        }
        return true;
    }
    std::string row(int r) const { return read_text_row(s.screen.pixels(), r); }
    std::string shot_row(const std::string& shot, int r) const {
        return read_text_row(s.device.captures().at(shot).pixels.data(), r);
    }
    std::string events() const { return s.events.str(); }

    ScriptedScreen s;
    float target;
};

// What row 28 shows with a message starting at a column.
std::string message_row(int column, const std::string& utf8_text, int cells) {
    std::string row = std::string(column - 1, ' ') + utf8_text;
    // Pads to 80 cells, not bytes: a text of 39 cells at column 21 gets 20 blanks before it and 21
    // after.
    return row + std::string(80 - (column - 1) - cells, ' ');
}

TEST(EditField, AcceptedEntriesAreStoredAndShownAtTheField) {
    // Values are rounded to thousandths, angles and colours to whole numbers, with an exact half
    // going to the even neighbour: 59.5 gives 60 and 7.5 gives 8, but 2.5 gives 2 and 14.5 gives
    // 14.
    const struct {
        FieldKind kind;
        std::string typed;
        float stored;
        // A number without a minus is printed with a blank in the sign's place, so it starts at
        // column 58 and its first digit stands at 59; a minus sign stands at 59 itself.
        int shown_from;  // column of the first character printed
        std::string shown;
    } cases[] = {
        {VALUE, "12.3456", 12.346f, 58, " 12.346 "},
        {VALUE, "-0.5", -0.5f, 59, "-.5 "},
        {VALUE, "999.999", 999.999f, 58, " 999.999 "},
        {VALUE, "-999.999", -999.999f, 59, "-999.999 "},
        {VALUE, "12abc", 12, 58, " 12 "},
        {VALUE, "0", 0, 58, " 0 "},
        {VALUE, "-0.0004", 0, 58, " 0 "},  // to the nearest thousandth
        {VALUE, "2.0005", 2, 58, " 2 "},   // held as slightly less than 2.0005
        {ANGLE, "360", 360, 58, " 360 "},
        {ANGLE, "59.5", 60, 58, " 60 "},
        {ANGLE, "2.5", 2, 58, " 2 "},
        {ANGLE, "359.5", 360, 58, " 360 "},
        {ANGLE, "0", 0, 58, " 0 "},
        {COLOUR, "15", 15, 58, " 15 "},
        {COLOUR, "7.5", 8, 58, " 8 "},
        {COLOUR, "14.5", 14, 58, " 14 "},
        {COLOUR, "0", 0, 58, " 0 "},
        // A comma is the decimal point, in every kind; a second separator ends the number.
        {VALUE, "2,5", 2.5f, 58, " 2.5 "},
        {VALUE, "-0,5", -0.5f, 59, "-.5 "},
        {VALUE, "1,25", 1.25f, 58, " 1.25 "},
        {VALUE, "12,3456", 12.346f, 58, " 12.346 "},
        {VALUE, "1,2,3", 1.2f, 58, " 1.2 "},
        {VALUE, "1.2,3", 1.2f, 58, " 1.2 "},
        {VALUE, "1,2.3", 1.2f, 58, " 1.2 "},
        {ANGLE, "59,5", 60, 58, " 60 "},
        {COLOUR, "7,5", 8, 58, " 8 "},
        {COLOUR, ",5", 0, 58, " 0 "},
    };
    for (const auto& c : cases) {
        Edit edit(entries({c.typed}));
        ASSERT_TRUE(edit.run(c.kind)) << c.typed;
        EXPECT_EQ(edit.target, c.stored) << c.typed;
        const std::string row = edit.row(9);
        EXPECT_EQ(row.substr(c.shown_from - 1, c.shown.size()), c.shown) << c.typed;
        // The echo may be longer than the value: 12abc is shown as 12 in columns 58 to 61, and the
        // bc typed at 62 and 63 must be gone.
        EXPECT_EQ(row.substr(c.shown_from - 1 + c.shown.size()),
                  BLANK_ROW.substr(c.shown_from - 1 + c.shown.size()))
            << c.typed;
        EXPECT_EQ(testing::cell_attribute(edit.s.screen.pixels(), 9, 59), 12) << c.typed;
        EXPECT_EQ(edit.events(), "") << c.typed;  // no beep
    }
}

// The echo shows the comma as typed; the accepted value is shown with its point.
TEST(EditField, EchoShowsTheCommaTheValueShowsThePoint) {
    Edit edit("type -1,25\nshot typing\nkey Enter\n");
    ASSERT_TRUE(edit.run(VALUE));
    EXPECT_EQ(edit.shot_row("typing", 9), BLANK_ROW.substr(0, 58) + "-1,25" + BLANK_ROW.substr(63));
    EXPECT_EQ(edit.row(9), BLANK_ROW.substr(0, 58) + "-1.25 " + BLANK_ROW.substr(64));
    EXPECT_EQ(edit.target, -1.25f);
}

TEST(EditField, EnterAloneKeepsAValueAndRedrawsIt) {
    for (const std::string& typed : {std::string(""), std::string("   ")}) {
        // Blanks alone count as an empty entry, just as a bare Enter does; both are accepted
        // because the target already holds a value.
        Edit edit(typed.empty() ? "key Enter\n" : "key Space\nkey Space\nkey Space\nkey Enter\n",
                  -2.25f);
        ASSERT_TRUE(edit.run(VALUE));
        EXPECT_EQ(edit.target, -2.25f);
        EXPECT_EQ(edit.row(9).substr(58, 6), "-2.25 ");
        EXPECT_EQ(testing::cell_attribute(edit.s.screen.pixels(), 9, 59), 12);
        EXPECT_EQ(edit.events(), "");
    }
}

TEST(EditField, EmptyEntryOfAnUntypedFieldIsRefusedWithTheMessage) {
    // The 7 is typed and removed again, so the second Enter meets an empty field although keys
    // were pressed; the final 8 is accepted.
    Edit edit(entries({""}) + "shot refused\ntype 7\nshot typing\nkey Backspace\n" + entries({""}) +
                  "shot again\n" + entries({"8"}),
              NO_VALUE);
    ASSERT_TRUE(edit.run(VALUE));
    EXPECT_EQ(edit.target, 8);
    EXPECT_EQ(edit.events(), "beep\nshot refused\nshot typing\nbeep\nshot again\n");
    EXPECT_EQ(edit.shot_row("refused", 28), message_row(23, EMPTY_MESSAGE, 36));
    EXPECT_EQ(testing::cell_attribute(edit.s.device.captures().at("refused").pixels.data(), 28, 23),
              12);
    // The message stays while the next attempt is typed in the same field.
    EXPECT_EQ(edit.shot_row("typing", 28), message_row(23, EMPTY_MESSAGE, 36));
    EXPECT_EQ(edit.shot_row("typing", 9), BLANK_ROW.substr(0, 58) + "7" + BLANK_ROW.substr(59));
    EXPECT_EQ(edit.shot_row("again", 28), message_row(23, EMPTY_MESSAGE, 36));
    EXPECT_EQ(edit.row(28), BLANK_ROW);  // cleared by the accepted entry
}

TEST(EditField, RefusedEntriesBeepAndShowTheirMessage) {
    // The range is checked before rounding: 999.9991 and 360.4 are refused although they would
    // round to 999.999 and 360. Zero written as 0.0, -0 or 00 is refused without a message, while
    // a plain 0 is accepted; -0.0004 is accepted too, as it becomes zero only by rounding.
    const struct {
        FieldKind kind;
        std::string typed;
        // The messages are centred in 80 columns: 46 cells leave 34, so 17 blanks go before and
        // the text starts at 18; with 39 cells the odd blank goes after, so the start is 21.
        int column;  // 0: no message
        std::string message;
        int cells;
    } cases[] = {
        {VALUE, "1000", 18, VALUE_MESSAGE, 46},
        {VALUE, "999.9991", 18, VALUE_MESSAGE, 46},
        {VALUE, "-999.9991", 18, VALUE_MESSAGE, 46},
        {VALUE, "1e40", 18, VALUE_MESSAGE, 46},
        {ANGLE, "361", 21, ANGLE_MESSAGE, 39},
        {ANGLE, "360.4", 21, ANGLE_MESSAGE, 39},
        {ANGLE, "-0.4", 21, ANGLE_MESSAGE, 39},
        {COLOUR, "16", 22, COLOUR_MESSAGE, 38},
        {COLOUR, "-1", 22, COLOUR_MESSAGE, 38},
        {VALUE, "0.0", 0, "", 0},
        {VALUE, "-0", 0, "", 0},
        {VALUE, "00", 0, "", 0},
        {VALUE, "abc", 0, "", 0},
        {VALUE, "x5", 0, "", 0},
        {VALUE, "1e-50", 0, "", 0},  // zero in single precision
        {ANGLE, "0.0", 0, "", 0},
        {COLOUR, "-0", 0, "", 0},
    };
    for (const auto& c : cases) {
        Edit edit(entries({c.typed}) + "shot refused\n" + entries({"3"}));
        ASSERT_TRUE(edit.run(c.kind)) << c.typed;
        EXPECT_EQ(edit.events(), "beep\nshot refused\n") << c.typed;
        const std::string expected =
            c.column == 0 ? BLANK_ROW : message_row(c.column, c.message, c.cells);
        EXPECT_EQ(edit.shot_row("refused", 28), expected) << c.typed;
        if (c.column != 0) {
            const auto& pixels = edit.s.device.captures().at("refused").pixels;
            EXPECT_EQ(testing::cell_attribute(pixels.data(), 28, c.column), 12) << c.typed;
        }
        // The refused text is gone from the field; the target is unchanged until accepted.
        EXPECT_EQ(edit.shot_row("refused", 9), BLANK_ROW) << c.typed;
        EXPECT_EQ(edit.target, 3) << c.typed;
    }
}

TEST(EditField, ARefusalWithoutMessageClearsAnEarlierMessage) {
    Edit edit(entries({"1000"}) + "shot message\n" + entries({"abc"}) + "shot cleared\n" +
              entries({"1"}));
    ASSERT_TRUE(edit.run(VALUE));
    EXPECT_EQ(edit.shot_row("message", 28), message_row(18, VALUE_MESSAGE, 46));
    EXPECT_EQ(edit.shot_row("cleared", 28), BLANK_ROW);
    EXPECT_EQ(edit.events(), "beep\nshot message\nbeep\nshot cleared\n");
}

TEST(EditField, KeysTypedAheadOfARefusalAreLostLaterKeysAreNot) {
    // The two keys typed ahead are thrown away before the beep. If they stayed, the next entry
    // would read 774, which is in range, and the target would not be 4.
    Edit edit("type 1000\nkey Enter\nahead 77\n" + entries({"4"}));
    ASSERT_TRUE(edit.run(VALUE));
    EXPECT_EQ(edit.events(), "flush 2\nbeep\n");
    EXPECT_EQ(edit.target, 4);
}

TEST(EditField, ClearsOnlyColumns59To80OfItsRow) {
    // A negative entry leaves column 58 untouched, while a positive one would print its sign blank
    // there and wipe an X. The 58 X, the three cells of the value and 19 blanks make 80.
    Edit edit(entries({"-1"}));
    Screen& screen = edit.s.screen;
    screen.set_text_colour(7);
    screen.locate(9, 1);
    screen.print_text(std::string(80, 'X'));
    ASSERT_TRUE(edit.run(VALUE));
    EXPECT_EQ(edit.row(9), std::string(58, 'X') + "-1 " + std::string(19, ' '));
}

TEST(EditField, WaitsOnTheSameFieldUntilAnEntryIsAccepted) {
    // The three entries are refused in turn, so the script runs out, run returns false and the
    // target keeps NO_VALUE.
    Edit edit(entries({"", "abc", "2000"}), NO_VALUE);
    EXPECT_FALSE(edit.run(VALUE, 14));
    EXPECT_EQ(edit.target, NO_VALUE);
    EXPECT_EQ(edit.events(), "beep\nbeep\nbeep\n");
    EXPECT_EQ(edit.row(14), BLANK_ROW);
}

}  // namespace
}  // namespace kontur
