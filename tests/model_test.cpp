#include "model/model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kontur {
namespace {

using Case = TangencyCase;

TEST(CaseSet, TestsTheWholeNumberAndChangesByAddingAndSubtracting) {
    CaseSet set;
    set.add(Case::SameSide);
    set.add(Case::Between2);
    EXPECT_EQ(set.value(), 10);
    EXPECT_TRUE(set.has(Case::SameSide));
    EXPECT_TRUE(set.has(Case::Between2));
    EXPECT_FALSE(set.has(Case::Opposite));
    EXPECT_FALSE(set.has(Case::Between1));
    set.remove(Case::SameSide);
    EXPECT_EQ(set.value(), 8);
    EXPECT_FALSE(set.has(Case::SameSide));
    CaseSet all(15);
    EXPECT_TRUE(all.has_every_case());
    all.remove_all(CaseSet(5));
    EXPECT_EQ(all, CaseSet(10));
    EXPECT_FALSE(all.has_every_case());
    // The number is made whole (halves to even) before its bits are tested.
    EXPECT_TRUE(CaseSet(2.6f).has(Case::Opposite));
    EXPECT_TRUE(CaseSet(2.6f).has(Case::SameSide));
    EXPECT_FALSE(CaseSet(2.5f).has(Case::Opposite));
}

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
        paging.shown_cases = CaseSet(c.shown);
        paging.page_case_count = c.page_case_count;
        paging.zoom_skip = c.zoom_skip;
        paging.zoom_row = c.zoom_row;
        EXPECT_EQ(names_of(cases_on_page(results, paging)), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace kontur
