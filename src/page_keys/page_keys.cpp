#include "page_keys/page_keys.h"

#include <array>
#include <utility>

namespace kontur {

namespace {

// The labels of a view follow its origin, so the enlarged view, which starts
// at view 1's origin, carries the labels of the view whose origin it takes.
void exchange_origin_with_first_view(DisplaySettings& display, int view) {
    std::swap(display.view_window[0].left, display.view_window[view].left);
    std::swap(display.view_window[0].top, display.view_window[view].top);
}

void toggle_display_mode(DisplaySettings& display, PagingState& paging) {
    display.display_mode = display.display_mode == 0 ? 1 : 0;
    paging.shown_cases = paging.page_start_cases;
    paging.zoom_skip = paging.zoom_row;
    paging.page_case_count = paging.zoom_shown() ? ZOOM_REQUESTED : 0;
}

void leave_enlargement(DisplaySettings& display, PagingState& paging) {
    display.zoom_solution = 0;
    paging.page_case_count = 0;
    paging.shown_cases = paging.page_start_cases;
    restore_view_origins(display, paging);
}

void next_page(DisplaySettings&, PagingState& paging) {
    paging.page_case_count = 0;
    paging.previous_page_cases = paging.shown_cases;
}

// view: 0 for view 1 itself, else the index of the view that gives its origin.
template <int SOLUTION, int ROW, int VIEW>
void request_enlargement(DisplaySettings& display, PagingState& paging) {
    display.zoom_solution = SOLUTION;
    paging.page_case_count = ZOOM_REQUESTED;
    paging.zoom_skip = ROW;
    paging.zoom_row = ROW;
    if (VIEW != 0)
        exchange_origin_with_first_view(display, VIEW);
    paging.shown_cases = paging.page_start_cases;
}

// While a view is enlarged only D, V, N and E act.
bool always(const CaseResults&, const PagingState&) {
    return true;
}
bool enlarged(const CaseResults&, const PagingState& paging) {
    return paging.zoom_shown();
}
bool not_enlarged(const CaseResults&, const PagingState& paging) {
    return !paging.zoom_shown();
}
bool more_than_two_cases(const CaseResults& results, const PagingState& paging) {
    return results.solved_case_count > 2 && !paging.zoom_shown();
}
bool two_cases_on_page(const CaseResults&, const PagingState& paging) {
    return paging.page_case_count > 1 && !paging.zoom_shown();
}

constexpr std::string_view ENLARGEMENTS = "Vergr\x94sserungen:";

constexpr std::array<PageKey, 9> PAGE_KEYS = {{
    {'D', "Darstellungsart", "", always, toggle_display_mode},
    {'W', "Weitere L\x94sungen", "", more_than_two_cases, next_page},
    {'N', "Neue Berechnung", "", always, nullptr},
    {'E', "Programm beenden", "", always, nullptr},
    {'V', "Verkleinerung", "", enlarged, leave_enlargement},
    {'1', "Bild oben links", ENLARGEMENTS, not_enlarged, request_enlargement<1, 0, 0>},
    {'2', "Bild oben rechts", "", not_enlarged, request_enlargement<2, 0, 1>},
    {'3', "Bild unten links", "", two_cases_on_page, request_enlargement<1, 1, 2>},
    {'4', "Bild unten rechts", "", two_cases_on_page, request_enlargement<2, 1, 3>},
}};

bool selects(const PageKey& row, std::string_view key) {
    if (key.size() != 1)
        return false;
    const char lower =
        row.key >= 'A' && row.key <= 'Z' ? static_cast<char>(row.key - 'A' + 'a') : row.key;
    return key[0] == row.key || key[0] == lower;
}

}  // namespace

std::span<const PageKey> page_keys() {
    return PAGE_KEYS;
}

const PageKey* acting_page_key(std::string_view key, const CaseResults& results,
                               const PagingState& paging) {
    for (const PageKey& row : PAGE_KEYS)
        if (selects(row, key))
            return row.apply != nullptr && row.acts(results, paging) ? &row : nullptr;
    return nullptr;
}

void restore_view_origins(DisplaySettings& display, const PagingState& paging) {
    for (int k = 0; k < 4; ++k) {
        display.view_window[k].left = paging.saved_view_origin[k].left;
        display.view_window[k].top = paging.saved_view_origin[k].top;
    }
}

}  // namespace kontur
