#include "platform/web/link_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/entry_check.h"
#include "screen/keys.h"

namespace kontur {
namespace {

std::string joined(const std::vector<std::string>& keys) {
    std::string all;
    for (const std::string& key : keys)
        all += key;
    return all;
}

// Whatever the entry stored, the text of the link stores again.
TEST(LinkValues, TypedTextStoresTheSameValueAgain) {
    const struct {
        const char* typed;
        FieldKind kind;
        const char* link_text;
    } cases[] = {
        {"0", FieldKind::Value, "0"},
        {"-0.0004", FieldKind::Value, "0"},  // stored as zero: only "0" types zero
        {"0,25", FieldKind::Value, "0.25"},
        {"-12.3456", FieldKind::Value, "-12.346"},
        {"999.999", FieldKind::Value, "999.999"},
        {"-999.999", FieldKind::Value, "-999.999"},
        {"0.001", FieldKind::Value, "0.001"},
        {"30", FieldKind::Value, "30"},
        {"359.5", FieldKind::Angle, "360"},
        {"0", FieldKind::Angle, "0"},
        {"15", FieldKind::Colour, "15"},
    };
    for (const auto& c : cases) {
        const FieldCheck entered = check_entry(c.typed, NO_VALUE, c.kind);
        ASSERT_TRUE(entered.accepted) << c.typed;
        const std::string text = typed_text_of(entered.value);
        EXPECT_EQ(text, c.link_text) << c.typed;
        const FieldCheck again = check_entry(text, NO_VALUE, c.kind);
        EXPECT_TRUE(again.accepted) << text;
        EXPECT_EQ(again.value, entered.value) << text;
    }
}

TEST(LinkValues, AFragmentTypesEveryFieldInTheEntrysOrder) {
    ContourInput values;
    values.x1 = 0, values.y1 = -2.5f, values.r1 = 10;
    values.x2 = 30, values.y2 = 0, values.r2 = 10, values.r3 = 30;
    values.sector_angle_1 = 90, values.sector_angle_2 = 360;
    values.contour_colour = 14, values.aux_line_colour = 7, values.centre_guard_colour = 10;
    values.point_guard_colour = 0;
    const std::string fragment = link_fragment(values, ENTRY_FIELD_COUNT);
    EXPECT_EQ(fragment,
              "x1=0&y1=-2.5&r1=10&x2=30&y2=0&r2=10&r3=30&s1=90&s2=360&c1=14&c2=7&c3=10&c4=0");
    EXPECT_EQ(joined(keys_typing_link(fragment)),
              " 0\r-2.5\r10\r30\r0\r10\r30\r90\r360\r14\r7\r10\r0\r");
    EXPECT_EQ(link_fragment(values, 2), "x1=0&y1=-2.5");
    EXPECT_EQ(link_fragment(values, 0), "");
}

// The result pages' display mode rides along, and is typed as D once the
// whole calculation is entered; a link cut short or another value types none.
TEST(LinkValues, TheDisplayModeReopensWithTheCalculation) {
    ContourInput values;
    values.r1 = 10, values.x2 = 30, values.r2 = 10, values.r3 = 30;
    values.sector_angle_1 = 90, values.sector_angle_2 = 90;
    const std::string first = results_fragment(values, 0);
    const std::string other = results_fragment(values, 1);
    EXPECT_EQ(other, first + "&d=1");
    EXPECT_EQ(link_fragment(values, ENTRY_FIELD_COUNT), first);
    EXPECT_EQ(joined(keys_typing_link(other)), joined(keys_typing_link(first)) + "D");
    EXPECT_EQ(joined(keys_typing_link("x1=0&d=1")), " 0\r");
    EXPECT_EQ(joined(keys_typing_link(first + "&d=2")), joined(keys_typing_link(first)));
}

// Links typed by hand or cut short: the keys stop at the first field not named,
// and what a value holds is typed as it is, for the entry to judge.
TEST(LinkValues, KeysOfOddFragments) {
    const struct {
        const char* fragment;
        const char* keys;
    } cases[] = {
        {"", ""},
        {"y1=5", ""},                       // x1 missing: nothing is typed
        {"x1=5&r1=3", " 5\r"},              // y1 missing: the entry waits there
        {"r1=3&x1=5&y1=6", " 5\r6\r3\r"},   // any order
        {"x1=1&x1=2", " 1\r"},              // the first of two
        {"x1=%2D5&y1=1%0D2", " -5\r12\r"},  // escapes decoded, no control character typed
        {"x1=2000", " 2000\r"},             // out of range: the entry's message
        {"x1=abc&y1=", " abc\r\r"},
        {"x1=%C3%A4%", " \x84%\r"},  // UTF-8 to code page 437, a lone "%" kept
        {"x1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joined(keys_typing_link(c.fragment)), c.keys) << c.fragment;
}

}  // namespace
}  // namespace kontur
