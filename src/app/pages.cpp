#include "app/pages.h"

#include <string_view>
#include <utility>

#include "drawing/case_views.h"
#include "panel/values_panel.h"

namespace kontur {

namespace {

void restore_view_origins(DisplaySettings& display, const PagingState& paging) {
    for (int k = 0; k < 4; ++k) {
        display.view_window[k].left = paging.saved_view_origin[k].left;
        display.view_window[k].top = paging.saved_view_origin[k].top;
    }
}

// The labels of a view follow its origin, so the enlarged view, which starts
// at view 1's origin, carries the labels of the view whose origin it takes.
void exchange_origin_with_first_view(DisplaySettings& display, int view) {
    std::swap(display.view_window[0].left, display.view_window[view].left);
    std::swap(display.view_window[0].top, display.view_window[view].top);
}

// page_case_count goes from 0 to 1 and 2 on a page, from ZOOM_REQUESTED to
// ZOOM_SHOWN for an enlargement, which is not added to the shown cases.
void draw_candidate_cases(Screen& screen, ProgramState& state) {
    PagingState& paging = state.paging;
    for (const PageCase& entry : cases_on_page(state.results, paging)) {
        paging.page_case_count = paging.page_case_count + 1;
        const int index = case_index_of(entry.which);
        const auto& solutions = state.results.case_solutions[index];
        const float case_index = static_cast<float>(index);
        draw_case_views(screen, state.font, solutions[0], solutions[1], case_index,
                        paging.page_case_count, state.input, state.display);
        if (!paging.zoom_shown())
            paging.shown_cases.add(entry.which);
    }
}

// The effects of the command keys; each is followed by a clear and a redraw.
void toggle_display_mode(ProgramState& state) {
    PagingState& paging = state.paging;
    state.display.display_mode = state.display.display_mode == 0 ? 1 : 0;
    paging.shown_cases = paging.page_start_cases;
    paging.zoom_skip = paging.zoom_row;
    paging.page_case_count = paging.zoom_shown() ? ZOOM_REQUESTED : 0;
}

void leave_enlargement(ProgramState& state) {
    PagingState& paging = state.paging;
    state.display.zoom_solution = 0;
    paging.page_case_count = 0;
    paging.shown_cases = paging.page_start_cases;
    restore_view_origins(state.display, paging);
}

void next_page(ProgramState& state) {
    state.paging.page_case_count = 0;
    state.paging.previous_page_cases = state.paging.shown_cases;
}

// view: 0 for view 1 itself, else the index of the view that gives its origin.
void request_enlargement(ProgramState& state, float solution, float row, int view) {
    PagingState& paging = state.paging;
    state.display.zoom_solution = solution;
    paging.page_case_count = ZOOM_REQUESTED;
    paging.zoom_skip = row;
    paging.zoom_row = row;
    if (view != 0)
        exchange_origin_with_first_view(state.display, view);
    paging.shown_cases = paging.page_start_cases;
}

bool always(const ProgramState&) {
    return true;
}
bool enlarged(const ProgramState& state) {
    return state.paging.zoom_shown();
}
bool more_than_two_cases(const ProgramState& state) {
    return state.results.solved_case_count > 2;
}
bool two_cases_on_page(const ProgramState& state) {
    return state.paging.page_case_count > 1;
}

struct Command {
    std::string_view keys;  // one-character keys that select the row; empty: any key
    bool (*acts)(const ProgramState&);
    void (*apply)(ProgramState&);  // nullptr: the key is refused
};

// Tried in order; the first row whose key matches and whose condition holds
// acts.
constexpr Command COMMANDS[] = {
    {"dD", always, toggle_display_mode},
    {"vV", enlarged, leave_enlargement},
    {"", enlarged, nullptr},  // while a view is enlarged only D, V, N and E act
    {"wW", more_than_two_cases, next_page},
    {"1", always, [](ProgramState& s) { request_enlargement(s, 1, 0, 0); }},
    {"2", always, [](ProgramState& s) { request_enlargement(s, 2, 0, 1); }},
    {"3", two_cases_on_page, [](ProgramState& s) { request_enlargement(s, 1, 1, 2); }},
    {"4", two_cases_on_page, [](ProgramState& s) { request_enlargement(s, 2, 1, 3); }},
};

bool selects(std::string_view keys, const std::string& key) {
    if (keys.empty())
        return true;
    return key.size() == 1 && keys.find(key[0]) != std::string_view::npos;
}

// The row that acts on key, or nullptr when the key is refused.
const Command* command_for(const ProgramState& state, const std::string& key) {
    for (const Command& command : COMMANDS) {
        if (!selects(command.keys, key) || !command.acts(state))
            continue;
        return command.apply == nullptr ? nullptr : &command;
    }
    return nullptr;
}

// The keys of the rows, in the order of the legend.
constexpr std::string_view COMMAND_KEYS = "DWV1234";

}  // namespace

void clear_whole_screen(Screen& screen) {
    screen.fill_box(0, 0, 639, 479, BLACK);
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
    // An enlargement keeps its exchanged origins so that D redraws it alike.
    if (!paging.zoom_shown())
        restore_view_origins(state.display, paging);
    paging.shown_cases = paging.page_cases;
    screen.flush_keyboard();
}

bool dispatch_command(Screen& screen, ProgramState& state, const std::string& key) {
    const Command* command = command_for(state, key);
    if (command == nullptr) {
        refuse_key(screen);
        return false;
    }
    command->apply(state);
    clear_whole_screen(screen);
    draw_page(screen, state);
    return true;
}

std::string command_keys_acting(const ProgramState& state) {
    std::string acting;
    for (const char key : COMMAND_KEYS)
        if (command_for(state, std::string(1, key)) != nullptr)
            acting.push_back(key);
    return acting;
}

}  // namespace kontur
