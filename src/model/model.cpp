/*
 * Tests membership in a case set by its bits and uses that test to pick the cases of a page,
 * changing neither the results nor the paging state.
 */
#include "model/model.h"

#include <cmath>

namespace kontur {

bool CaseSet::has(TangencyCase c) const {
    const long whole = static_cast<long>(round_half_even(value_));
    const long bit = case_bit_of(c);
    return (whole & bit) == bit;
}

PageCases cases_on_page(const CaseResults& results, const PagingState& paging) {
    PageCases page;
    const bool enlarged = paging.zoom_requested() || paging.zoom_shown();
    float pass_over = paging.zoom_shown() ? paging.zoom_row : paging.zoom_skip;
    for (TangencyCase c : ALL_CASES) {
        if (results.case_solved[case_index_of(c)] != 1 || paging.shown_cases.has(c))
            continue;
        if (enlarged) {
            // Counts down once per candidate: starting from 1, the first candidate leaves 0 and is
            // skipped, the second leaves -1 and is taken.
            pass_over = pass_over - 1;
            if (!(pass_over < 0))
                continue;
            page.entries[0] = {c, paging.zoom_row};
            page.count = 1;
            break;
        }
        page.entries[page.count] = {c, static_cast<float>(page.count)};
        page.count = page.count + 1;
        if (page.count == 2)
            break;
    }
    return page;
}

}  // namespace kontur
