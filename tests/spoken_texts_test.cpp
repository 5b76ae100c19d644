/*
 * Checks the German sentences made for speech against exact wording. The texts are compared whole,
 * so a changed blank, full stop or umlaut fails a case. The table tests stream the input or the
 * expected sentence into the failure message, which tells which row broke.
 */
#include "platform/web/spoken_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace kontur {
namespace {

TEST(SpokenTexts, NumbersTakeTheDecimalCommaAndNothingElseChanges) {
    // A point becomes a comma only between two digits: "10.000" changes, while "1. Kreises" has no
    // digit after its point and ".5" none before.
    const struct {
        const char* text;
        const char* spoken;
    } cases[] = {
        {"X = 10.000", "X = 10,000"},
        {"R1 = -0.500 Y = 5000.250", "R1 = -0,500 Y = 5000,250"},
        {"Sektorwinkel des 1. Kreises", "Sektorwinkel des 1. Kreises"},
        {"Ende.", "Ende."},
        {".5 und 3.", ".5 und 3."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(with_decimal_comma(c.text), c.spoken) << c.text;
}

TEST(SpokenTexts, TheEntryNamesWhatItTookAndWhatItAsksFor) {
    ContourInput values;
    values.x1 = 12.5f;
    values.r3 = 30;
    EXPECT_EQ(entry_sentence(0, values, false), "Kreis 1, Mittelpunkt in X: Wert eingeben");
    // The index names the field asked for next, so the value taken belongs to the one before: 1
    // reports x1, and 7 reports r3.
    EXPECT_EQ(entry_sentence(1, values, true),
              "Kreis 1, Mittelpunkt in X: 12,5 \u00fcbernommen. "
              "Kreis 1, Mittelpunkt in Y: Wert eingeben");
    EXPECT_EQ(entry_sentence(1, values, false), "Kreis 1, Mittelpunkt in Y: Wert eingeben");
    EXPECT_EQ(entry_sentence(7, values, true),
              "Kreis 3, Radius: 30 \u00fcbernommen. "
              "Sektorwinkel, Sektorwinkel des 1. Kreises: Wert eingeben");
}

// Only what changed is said, not the whole panel again.
TEST(SpokenTexts, AResultPageSaysWhatChanged) {
    ShownResults page;
    page.any = page.solved = true;
    page.cases = "A und B";
    ShownResults enlarged = page;
    // Enlarging also changes the cases and the solution, yet one sentence must cover all three.
    enlarged.enlarged = true;
    enlarged.cases = "A";
    enlarged.solution = 2;
    ShownResults other_mode = page;
    other_mode.display_mode = 1;
    ShownResults next = page;
    next.cases = "C";
    ShownResults unsolved;
    unsolved.any = true;
    const struct {
        // Brace initialisation keeps each temporary ShownResults{} alive as long as the array, so
        // these references stay valid in the loop.
        const ShownResults& before;
        const ShownResults& now;
        const char* sentence;
    } cases[] = {
        {ShownResults{}, page, "Ergebnis: A und B. Darstellungsart 0."},
        {page, enlarged, "Vergr\u00f6\u00dfert: A, L\u00f6sung 2."},
        {enlarged, page, "Zur\u00fcck zur Seite: A und B."},
        {page, other_mode, "Darstellungsart 1."},
        {page, next, "Weitere L\u00f6sungen: C."},
        {ShownResults{}, unsolved, "Es gibt keine L\u00f6sung !"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(results_change_sentence(c.before, c.now), c.sentence) << c.sentence;
}

}  // namespace
}  // namespace kontur
