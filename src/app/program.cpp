/*
 * Loads the font, shows the title, then repeats data entry, calculation, result display and key
 * loop until E or a ScreenFault ends the run. One ProgramState passes through all of these steps.
 * The working sector angles must be loaded before each entry and kept straight after it, because
 * the calculation turns them into radians. The key loop hands control back after a redraw so that
 * the observer hears of the new page before the next key is awaited.
 */
#include "app/program.h"

#include "app/pages.h"
#include "calculation/calculation.h"
#include "entry/data_entry.h"
#include "page_keys/page_keys.h"
#include "text/shared_strings.h"
#include "title/title_screen.h"

namespace kontur {

namespace {

void show_no_solution_screen(Screen& screen) {
    const struct {
        int colour, row;
        const char* text;
    } lines[] = {{LIGHT_RED, 12, NO_SOLUTION_TEXT},
                 {YELLOW, 14, "'E' -> Programmende"},
                 {YELLOW, 15, "'N' -> Neue Berechnung"}};
    for (const auto& line : lines) {
        screen.set_text_colour(line.colour);
        screen.locate(line.row, 28);
        screen.print_text(line.text, true);
    }
}

// draw_page counts page_case_count up from here, so a count left from the last calculation would
// misnumber the first case drawn.
void reset_paging(ProgramState& state) {
    PagingState& paging = state.paging;
    paging.shown_cases = CaseSet();
    paging.previous_page_cases = CaseSet();
    paging.page_case_count = 0;
}

// Redrawn: a command key redrew the page, and the loop is to be entered again.
enum class KeyLoopEnd { NewCalculation, EndProgram, Redrawn };

KeyLoopEnd run_key_loop(Screen& screen, ProgramState& state) {
    for (;;) {
        const std::string key = screen.poll_key();
        // An empty string means no key, so the loop polls again.
        if (key.empty())
            continue;
        const PageKey* row = page_key_of(key);
        if (row != nullptr && row->action == KeyAction::NewCalculation) {
            clear_whole_screen(screen);
            return KeyLoopEnd::NewCalculation;
        }
        if (row != nullptr && row->action == KeyAction::EndProgram)
            return KeyLoopEnd::EndProgram;
        // With every case unsolved there is no page to act on; N and E are handled above, so the
        // remaining keys are refused here and do not reach dispatch_command.
        if (state.results.no_solution_mask.has_every_case()) {
            refuse_key(screen);
            continue;
        }
        if (dispatch_command(screen, state, key))
            return KeyLoopEnd::Redrawn;
    }
}

void run_exit_sequence(Screen& screen) {
    clear_whole_screen(screen);
    screen.set_graphics_mode(false);
    screen.clear_screen();
}

}  // namespace

void run_calculation(ProgramState& state) {
    run_calculation(state.input, state.display, state.results);
}

void show_results(Screen& screen, ProgramState& state) {
    // Paging stays as it was on this path; run_key_loop tests the same mask and refuses the paging
    // keys.
    if (state.results.no_solution_mask.has_every_case()) {
        show_no_solution_screen(screen);
        return;
    }
    reset_paging(state);
    draw_page(screen, state);
}

RunOutcome run_program(Screen& screen, const std::vector<std::string>& font_candidates,
                       RunObserver& observer) {
    return run_program(screen, RunStart{font_candidates, observer});
}

RunOutcome run_program(Screen& screen, const std::vector<std::string>& font_candidates) {
    RunObserver nobody;
    return run_program(screen, RunStart{font_candidates, nobody});
}

RunOutcome run_program(Screen& screen, const RunStart& start) {
    const std::vector<std::string>& font_candidates = start.font_candidates;
    RunObserver& observer = start.observer;
    ProgramState state;
    screen.clear_screen();
    try {
        // Outside the ScreenFault trap: a font failure returns StartFailed before the title
        // appears.
        load_first_glyph_font(state.font, font_candidates);
    } catch (const FontLoadError& error) {
        return {RunOutcome::Kind::StartFailed, error.what()};
    }
    // The error trap: a fault of the screen or the arithmetic ends the program at once.
    try {
        state.input = ContourInput{};  // the starting values of the run
        observer.title_shown();        // the title screen waits for its key itself
        show_title_screen(screen, state.font);
        state.first_run = 1;
        for (;;) {
            load_sector_degrees(state.input, state.display);
            // Works on a copy, since the degrees being edited live in the display pair and input
            // takes them only after the entry. On the first visit field 5 reports 5 entered
            // values; later visits report ENTRY_FIELD_COUNT.
            const auto tell_field = [&](int field) {
                ContourInput values = state.input;
                keep_sector_degrees(values, state.display);
                observer.entry_at(field, values, state.first_run == 1 ? field : ENTRY_FIELD_COUNT);
            };
            run_data_entry(screen, state.first_run, state.input, state.display, tell_field);
            keep_sector_degrees(state.input, state.display);
            screen.clear_screen();
            // tell_field reads the flag throughout the first entry, so it drops to 0 only
            // afterwards.
            state.first_run = 0;
            run_calculation(state);
            show_results(screen, state);
            observer.results_shown(state);
            KeyLoopEnd end = KeyLoopEnd::Redrawn;
            while ((end = run_key_loop(screen, state)) == KeyLoopEnd::Redrawn)
                observer.results_shown(state);
            if (end == KeyLoopEnd::EndProgram)
                break;
        }
        run_exit_sequence(screen);
    } catch (const ScreenFault& fault) {
        return {RunOutcome::Kind::Fault, fault.what()};
    }
    return {};
}

}  // namespace kontur
