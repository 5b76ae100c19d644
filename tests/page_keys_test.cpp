/*
 * Checks which keys act on a result page and what enlarging a case and returning do to the paging.
 * A key is first looked up with acting_page_key, which gives null when it does nothing on the
 * current page, and the row found is then handed to apply_page_key, which changes the display
 * settings and paging.
 */
#include "page_keys/page_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace kontur {
namespace {

struct PageState {
    CaseResults results;
    PagingState paging;
};

// Sets the two numbers the key cases vary; page_case_count may also be a ZOOM marker.
PageState page(float solved, float page_case_count) {
    PageState s;
    s.results.solved_case_count = solved;
    s.paging.page_case_count = page_case_count;
    return s;
}

// The keys that act, in the table's order; N and E belong to the main cycle.
std::string acting(const PageState& s) {
    std::string keys;
    for (const PageKey& row : page_keys())
        if (acting_page_key(std::string(1, row.key), s.results, s.paging) != nullptr)
            keys.push_back(row.key);
    return keys;
}

// Each case on the page brings two digit keys, W needs more solved cases than the page holds, and
// an enlargement offers V in place of the digits.
TEST(PageKeys, WhichKeysActOnWhichPage) {
    const struct {
        const char* what;
        PageState state;
        const char* keys;
    } cases[] = {
        {"one case", page(1, 1), "D12"},
        {"two cases", page(2, 2), "D1234"},
        {"more cases than a page holds", page(4, 2), "DW1234"},
        {"an enlargement", page(4, ZOOM_SHOWN), "DV"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(acting(c.state), c.keys) << c.what;
}

TEST(PageKeys, LowerCaseActsAlikeAndOtherKeysAreRefused) {
    const PageState s = page(4, 2);
    for (const char* key : {"d", "w"})
        EXPECT_NE(acting_page_key(key, s.results, s.paging), nullptr) << key;
    for (const std::string key : {"n", "E", "x", "5", "", "dd"})
        EXPECT_EQ(acting_page_key(key, s.results, s.paging), nullptr) << key;
    // Up, whose scan code 0x48 is the code of "H".
    EXPECT_EQ(acting_page_key(std::string("\0H", 2), s.results, s.paging), nullptr);
}

TEST(PageKeys, EnlargingAndLeavingKeepThePageToDrawAgain) {
    PageState s = page(4, 2);
    DisplaySettings display;
    s.paging.page_start_cases = CaseSet(3);
    // Key 4 belongs to the second case: it asks for solution 2 in row 1. The set of shown cases
    // goes back to 3, the page's start, so the same page can be found again.
    apply_page_key(*acting_page_key("4", s.results, s.paging), display, s.paging);
    EXPECT_EQ(display.zoom_solution, 2);
    EXPECT_TRUE(s.paging.zoom_requested());
    EXPECT_EQ(s.paging.zoom_row, 1);
    EXPECT_EQ(s.paging.zoom_skip, 1);
    EXPECT_EQ(s.paging.shown_cases, CaseSet(3));

    s.paging.page_case_count = ZOOM_SHOWN;
    // Differs from the start set 3 on purpose, so the last check proves that V restores it.
    s.paging.shown_cases = CaseSet(15);
    apply_page_key(*acting_page_key("v", s.results, s.paging), display, s.paging);
    EXPECT_EQ(display.zoom_solution, 0);
    EXPECT_EQ(s.paging.page_case_count, 0);
    EXPECT_EQ(s.paging.shown_cases, CaseSet(3));
}

}  // namespace
}  // namespace kontur
