/*
 * Turns a key typed on a result page into a change of the display and paging state. One table ties
 * each key to a condition and an action; the key is looked up there, its condition checked against
 * the results and paging, and the row then applied. Applying a row does not test its condition
 * again, so acting_page_key or key_acts has to come first.
 */
#include "page_keys/page_keys.h"

#include <array>

namespace kontur {

namespace {

void toggle_display_mode(DisplaySettings& display, PagingState& paging) {
    display.display_mode = display.display_mode == 0 ? 1 : 0;
    // Back at the page's starting set, this page's cases are candidates again, so the same page
    // comes up in the other mode.
    paging.shown_cases = paging.page_start_cases;
    // A shown enlargement becomes a requested one below, and a request picks its case by
    // zoom_skip, so the row is copied there to get the same case again.
    paging.zoom_skip = paging.zoom_row;
    paging.page_case_count = paging.zoom_shown() ? ZOOM_REQUESTED : 0;
}

void leave_enlargement(DisplaySettings& display, PagingState& paging) {
    display.zoom_solution = 0;
    paging.page_case_count = 0;
    paging.shown_cases = paging.page_start_cases;
}

// Leaves shown_cases as it is, unlike the other paging changes here, so cases_on_page goes on with
// the cases not yet in it.
void next_page(PagingState& paging) {
    paging.page_case_count = 0;
    paging.previous_page_cases = paging.shown_cases;
}

void request_enlargement(DisplaySettings& display, PagingState& paging, const Enlargement& e) {
    display.zoom_solution = static_cast<float>(e.solution);
    paging.page_case_count = ZOOM_REQUESTED;
    // Row 1 passes over one candidate and takes the page's second case, which holds only because
    // shown_cases returns to the page's start below.
    paging.zoom_skip = static_cast<float>(e.row);
    paging.zoom_row = static_cast<float>(e.row);
    paging.shown_cases = paging.page_start_cases;
}

constexpr std::string_view ENLARGEMENTS = "Vergr\x94sserungen:";

using enum KeyCondition;
using enum KeyAction;

constexpr std::array<PageKey, 9> PAGE_KEYS = {{
    {'D', "Darstellungsart", "", Always, ToggleDisplayMode},
    {'W', "Weitere L\x94sungen", "", MoreThanTwoCases, NextPage},
    {'N', "Neue Berechnung", "", Always, NewCalculation},
    {'E', "Programm beenden", "", Always, EndProgram},
    {'V', "Verkleinerung", "", Enlarged, LeaveEnlargement},
    {'1', "Bild oben links", ENLARGEMENTS, NotEnlarged, Enlarge, {1, 0}},
    {'2', "Bild oben rechts", "", NotEnlarged, Enlarge, {2, 0}},
    {'3', "Bild unten links", "", TwoCasesOnPage, Enlarge, {1, 1}},
    {'4', "Bild unten rechts", "", TwoCasesOnPage, Enlarge, {2, 1}},
}};

bool selects(const PageKey& row, std::string_view key) {
    if (key.size() != 1)
        return false;
    // Only letters have a second form: 'D' accepts "D" and "d", while '1' accepts just "1".
    const char lower =
        row.key >= 'A' && row.key <= 'Z' ? static_cast<char>(row.key - 'A' + 'a') : row.key;
    return key[0] == row.key || key[0] == lower;
}

}  // namespace

std::span<const PageKey> page_keys() {
    return PAGE_KEYS;
}

const PageKey* page_key_of(std::string_view key) {
    for (const PageKey& row : PAGE_KEYS)
        if (selects(row, key))
            return &row;
    return nullptr;
}

const PageKey* acting_page_key(std::string_view key, const CaseResults& results,
                               const PagingState& paging) {
    const PageKey* row = page_key_of(key);
    // Both rows have the condition Always, so key_acts would accept them, but apply_page_key
    // changes nothing for them.
    if (row == nullptr || row->action == KeyAction::NewCalculation ||
        row->action == KeyAction::EndProgram)
        return nullptr;
    return key_acts(*row, results, paging) ? row : nullptr;
}

bool key_acts(const PageKey& row, const CaseResults& results, const PagingState& paging) {
    switch (row.condition) {
        case KeyCondition::Always:
            return true;
        case KeyCondition::Enlarged:
            return paging.zoom_shown();
        case KeyCondition::NotEnlarged:
            return !paging.zoom_shown();
        case KeyCondition::MoreThanTwoCases:
            return results.solved_case_count > 2 && !paging.zoom_shown();
        case KeyCondition::TwoCasesOnPage:
            // page_case_count is 100 while an enlargement is shown, which is also above 1, so the
            // second test is needed to refuse the key there.
            return paging.page_case_count > 1 && !paging.zoom_shown();
    }
    return false;
}

void apply_page_key(const PageKey& row, DisplaySettings& display, PagingState& paging) {
    switch (row.action) {
        case KeyAction::NewCalculation:
        case KeyAction::EndProgram:
            return;
        case KeyAction::ToggleDisplayMode:
            return toggle_display_mode(display, paging);
        case KeyAction::LeaveEnlargement:
            return leave_enlargement(display, paging);
        case KeyAction::NextPage:
            return next_page(paging);
        case KeyAction::Enlarge:
            return request_enlargement(display, paging, row.enlargement);
    }
}

}  // namespace kontur
