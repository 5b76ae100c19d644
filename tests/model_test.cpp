/*
 * Checks the set of tangency cases, the choice of cases for a result page, and rounding to whole
 * numbers. The set is a number whose bits stand for cases, and the page choice reads such a set to
 * pass over cases already shown. Rounding sends halves to the even neighbour, which also decides
 * the bits of a set made from a fraction. The tables carry the edge cases, and one test compares
 * many values with the standard library's rounding.
 */
#include "model/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kontur {
namespace {

using Case = TangencyCase;

TEST(CaseSet, TestsTheWholeNumberAndChangesByAddingAndSubtracting) {
    CaseSet set;
    set.add(Case::SameSide);
    set.add(Case::Between2);
    // SameSide counts 2 and Between2 counts 8, which makes 10. Opposite is 1 and Between1 is 4, so
    // 15 is the full set.
    EXPECT_EQ(set.value(), 10);
    EXPECT_TRUE(set.has(Case::SameSide));
    EXPECT_TRUE(set.has(Case::Between2));
    EXPECT_FALSE(set.has(Case::Opposite));
    EXPECT_FALSE(set.has(Case::Between1));
    CaseSet all(15);
    EXPECT_TRUE(all.has_every_case());
    // Takes out 5, Opposite and Between1, and leaves 15 - 5 = 10.
    all.remove_all(CaseSet(5));
    EXPECT_EQ(all, CaseSet(10));
    EXPECT_FALSE(all.has_every_case());
    // The number is made whole (halves to even) before its bits are tested.
    EXPECT_TRUE(CaseSet(2.6f).has(Case::Opposite));
    EXPECT_TRUE(CaseSet(2.6f).has(Case::SameSide));
    // 2.5 goes to the even 2, which lacks the bit of Opposite, while 2.6 above goes to 3 and has
    // it.
    EXPECT_FALSE(CaseSet(2.5f).has(Case::Opposite));
}

// Writes a page as text such as "Opposite@0 SameSide@1", the case and its row, so that one
// comparison covers choice, order and position. NAMES has to follow the order of case_index_of.
std::string names_of(const PageCases& page) {
    static const char* const NAMES[] = {"Opposite", "SameSide", "Between1", "Between2"};
    std::string text;
    for (const PageCase& entry : page)
        text += std::string(text.empty() ? "" : " ") + NAMES[case_index_of(entry.which)] + "@" +
                std::to_string(static_cast<int>(entry.list_position));
    return text;
}

TEST(CasesOnPage, TheFirstTwoCandidatesOrTheOneEnlarged) {
    const struct {
        const char* what;
        std::array<float, CASE_COUNT> solved;
        float shown, page_case_count, zoom_skip, zoom_row;
        const char* expected;
    } cases[] = {
        {"first page of four", {1, 1, 1, 1}, 0, 0, 0, 0, "Opposite@0 SameSide@1"},
        {"second page of four", {1, 1, 1, 1}, 3, 0, 0, 0, "Between1@0 Between2@1"},
        {"three cases, first page", {1, 0, 1, 1}, 0, 0, 0, 0, "Opposite@0 Between1@1"},
        {"three cases, second page", {1, 0, 1, 1}, 5, 0, 0, 0, "Between2@0"},
        {"one case", {0, 0, 1, 0}, 0, 0, 0, 0, "Between1@0"},
        {"a drawn page counts the same", {1, 1, 1, 1}, 0, 2, 0, 0, "Opposite@0 SameSide@1"},
        {"top row enlarged, requested", {1, 1, 1, 1}, 0, ZOOM_REQUESTED, 0, 0, "Opposite@0"},
        {"bottom row enlarged, requested", {1, 1, 1, 1}, 0, ZOOM_REQUESTED, 1, 1, "SameSide@1"},
        {"bottom row of page two, shown", {1, 1, 1, 1}, 3, ZOOM_SHOWN, -1, 1, "Between2@1"},
        {"shown reads zoom_row, not the count", {1, 1, 1, 1}, 0, ZOOM_SHOWN, 5, 0, "Opposite@0"},
        {"bottom row without a second case", {1, 0, 0, 0}, 0, ZOOM_REQUESTED, 1, 1, ""},
        {"nothing solved", {0, 0, 0, 0}, 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        CaseResults results;
        results.case_solved = c.solved;
        PagingState paging;
        // Cases in this set are passed over: with 5 shown and Opposite, Between1 and Between2
        // solved, only Between2 is left, and it takes row 0.
        paging.shown_cases = CaseSet(c.shown);
        // Holds either a count or one of the two ZOOM markers. With ZOOM_REQUESTED the rows give
        // the row from zoom_skip, with ZOOM_SHOWN from zoom_row; the row with zoom_skip 5 shows
        // that the former is then ignored.
        paging.page_case_count = c.page_case_count;
        paging.zoom_skip = c.zoom_skip;
        paging.zoom_row = c.zoom_row;
        EXPECT_EQ(names_of(cases_on_page(results, paging)), c.expected) << c.what;
    }
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const struct {
        double value, rounded;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, -0.0},
        {-1.5, -2},
        {-2.5, -2},
        {0.49999999999999994, 0},  // the largest double below one half
        {2.4999999, 2},
        {-7.5000001, -8},
        {4503599627370495.5, 4503599627370496},  // the last magnitude with a fraction
        {4503599627370497.0, 4503599627370497},
        {1e300, 1e300},
        {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round_half_even(c.value), c.rounded) << c.value;
        // -0.0 and 0.0 compare equal, so the sign needs its own check: -0.5 has to give -0.0.
        EXPECT_EQ(std::signbit(round_half_even(c.value)), std::signbit(c.rounded)) << c.value;
    }
    EXPECT_TRUE(std::isnan(round_half_even(std::nan(""))));
}

TEST(Rounding, AgreesWithTheProcessorsRoundingOverManyValues) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> wide(-1e7, 1e7);
    std::uniform_int_distribution<int> halves(-20000, 20000);
    for (int i = 0; i < 100000; ++i) {
        // Even turns take multiples of one half, which are exact in binary and so include true
        // ties; random values from the wide range would hardly ever hit one.
        const double v = i % 2 ? wide(random) : halves(random) / 2.0;
        ASSERT_EQ(round_half_even(v), std::nearbyint(v)) << v;
    }
}

// Values beyond int stop at its limits and NaN gives 0. A plain cast of such values would be
// undefined behaviour.
TEST(Rounding, WholeNumbersSaturateToTheIntRange) {
    EXPECT_EQ(round_to_int(2.5), 2);
    EXPECT_EQ(round_to_int(-3.5), -4);
    EXPECT_EQ(round_to_int(3e9), std::numeric_limits<int>::max());
    EXPECT_EQ(round_to_int(-3e9), std::numeric_limits<int>::min());
    EXPECT_EQ(round_to_int(std::numeric_limits<double>::infinity()),
              std::numeric_limits<int>::max());
    EXPECT_EQ(round_to_int(std::nan("")), 0);
}

}  // namespace
}  // namespace kontur
