#include "app/pages.h"

#include <string_view>

#include "drawing/case_views.h"
#include "page_keys/page_keys.h"
#include "panel/values_panel.h"

namespace kontur {

namespace {

// page_case_count goes from 0 to 1 and 2 on a page, from ZOOM_REQUESTED to
// ZOOM_SHOWN for an enlargement, which is not added to the shown cases.
void draw_candidate_cases(Screen& screen, ProgramState& state) {
    PagingState& paging = state.paging;
    for (const PageCase& entry : cases_on_page(state.results, paging)) {
        paging.page_case_count = paging.page_case_count + 1;
        const auto& solutions = state.results.case_solutions[case_index_of(entry.which)];
        const int page_row = entry.list_position == 1 ? 1 : 0;
        draw_case_views(screen, state.font, solutions[0], solutions[1], entry.which,
                        paging.zoom_state(), page_row, state.input, state.display);
        if (!paging.zoom_shown())
            paging.shown_cases.add(entry.which);
    }
}

}  // namespace

void clear_whole_screen(Screen& screen) {
    screen.fill_box(0, 0, SCREEN_RIGHT, SCREEN_BOTTOM, BLACK);
}

void refuse_key(Screen& screen) {
    screen.flush_keyboard();
    screen.beep();
}

void draw_page(Screen& screen, ProgramState& state) {
    PagingState& paging = state.paging;
    paging.page_start_cases = paging.shown_cases;
    draw_candidate_cases(screen, state);
    // Cases of the page before a W were passed over; they leave the set now.
    paging.shown_cases.remove_all(paging.previous_page_cases);
    paging.page_cases = paging.shown_cases;
    paging.shown_cases = paging.page_start_cases;
    show_values_panel(screen, state.font, state.input, state.results, paging,
                      state.display.zoom_solution);
    paging.shown_cases = paging.page_cases;
    screen.flush_keyboard();
}

bool dispatch_command(Screen& screen, ProgramState& state, const std::string& key) {
    const PageKey* page_key = acting_page_key(key, state.results, state.paging);
    if (page_key == nullptr) {
        refuse_key(screen);
        return false;
    }
    apply_page_key(*page_key, state.display, state.paging);
    clear_whole_screen(screen);
    draw_page(screen, state);
    return true;
}

PanelLines shown_panel_lines(const ProgramState& state) {
    // The panel is drawn while the shown cases are those of the page's start.
    PagingState paging = state.paging;
    paging.shown_cases = paging.page_start_cases;
    return values_panel_lines(state.input, state.results, paging, state.display.zoom_solution);
}

std::optional<EnlargedSolution> enlarged_solution(const ProgramState& state) {
    if (!state.paging.zoom_shown())
        return std::nullopt;
    // The enlargement was chosen among the cases of the page's start.
    PagingState paging = state.paging;
    paging.shown_cases = paging.page_start_cases;
    const PageCases cases = cases_on_page(state.results, paging);
    if (cases.count == 0)
        return std::nullopt;
    return EnlargedSolution{case_index_of(cases.begin()->which),
                            static_cast<int>(state.display.zoom_solution)};
}

std::string command_keys_acting(const ProgramState& state) {
    std::string acting;
    for (const PageKey& row : page_keys())
        if (acting_page_key(std::string_view(&row.key, 1), state.results, state.paging) != nullptr)
            acting.push_back(row.key);
    return acting;
}

}  // namespace kontur
