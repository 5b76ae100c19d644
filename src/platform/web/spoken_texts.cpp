/*
 * Builds the German sentences and the panel text that the page speaks or shows. The functions only
 * read the program's state and keep nothing between calls, so the caller holds the earlier
 * ShownResults and hands it to results_change_sentence with the new one. There the first test that
 * holds decides the sentence, so the order of the tests is part of the result.
 */
#include "platform/web/spoken_texts.h"

#include <cctype>

#include "app/pages.h"
#include "entry/data_entry.h"
#include "platform/web/link_values.h"
#include "text/cp437.h"
#include "text/shared_strings.h"

namespace kontur {

namespace {

bool nothing_solved(const ProgramState& state) {
    return state.results.no_solution_mask.has_every_case();
}

// Appends text with every run of blanks closed up to one.
void append_closed_up(std::string& out, std::string_view text) {
    for (const char c : text) {
        // Looks at the end of out rather than of text, so a run of blanks spread over two calls is
        // closed up too; blanks at the very start are dropped.
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out.push_back(c);
    }
}

std::string without_trailing_blanks(const std::string& text) {
    // For blanks alone the search gives npos, and npos + 1 wraps to 0, which leaves an empty text.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The cases of the page drawn last: those page drawing found from the page's start.
PageCases cases_of_shown_page(const ProgramState& state) {
    PagingState paging = state.paging;
    // Set on a copy, so that asking what is shown does not move the program's own paging.
    paging.shown_cases = paging.page_start_cases;
    return cases_on_page(state.results, paging);
}

std::string display_mode_text(float mode) {
    return "Darstellungsart " + std::to_string(static_cast<int>(mode));
}

}  // namespace

std::string with_decimal_comma(std::string text) {
    // The bounds give every tested character two neighbours, and i + 1 cannot wrap on an empty
    // text as size() - 1 would. "2.5." becomes "2,5.".
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '.' && is_digit(text[i - 1]) && is_digit(text[i + 1]))
            text[i] = ',';
    return text;
}

ShownResults shown_results(const ProgramState& state) {
    ShownResults shown;
    shown.any = true;
    shown.solved = !nothing_solved(state);
    shown.enlarged = state.paging.zoom_shown();
    shown.display_mode = state.display.display_mode;
    shown.solution = state.display.zoom_solution;
    for (const PageCase& entry : cases_of_shown_page(state)) {
        if (!shown.cases.empty())
            shown.cases += " und ";
        shown.cases += case_caption_utf8(case_index_of(entry.which));
    }
    return shown;
}

std::string results_change_sentence(const ShownResults& before, const ShownResults& now) {
    if (!now.solved)
        return no_solution_text_utf8();
    // Without before.any, the first page would be compared with the default mode 0 and could pass
    // for a change of mode.
    if (before.any && before.display_mode != now.display_mode)
        return display_mode_text(now.display_mode) + ".";
    if (now.enlarged)
        return "Vergr\u00f6\u00dfert: " + now.cases + ", L\u00f6sung " +
               std::to_string(static_cast<int>(now.solution)) + ".";
    if (!before.any)
        return "Ergebnis: " + now.cases + ". " + display_mode_text(now.display_mode) + ".";
    if (before.enlarged)
        return "Zur\u00fcck zur Seite: " + now.cases + ".";
    return "Weitere L\u00f6sungen: " + now.cases + ".";
}

std::string entry_sentence(int field, const ContourInput& values, bool accepted) {
    std::string sentence;
    // The entry already stands at the next field, so the value just taken is that of field - 1.
    if (accepted && field > 0)
        sentence = cp437_to_utf8(entry_field_name(field - 1)) + ": " +
                   with_decimal_comma(typed_text_of(field_value(values, field - 1))) +
                   " \u00fcbernommen. ";
    // At ENTRY_FIELD_COUNT no field is left to ask for, and only the taken value is spoken.
    if (field < ENTRY_FIELD_COUNT)
        sentence += cp437_to_utf8(entry_field_name(field)) + ": Wert eingeben";
    return sentence;
}

std::string panel_text(const ProgramState& state) {
    if (nothing_solved(state))
        return no_solution_text_utf8();
    // Each line converted apart: code page 437 text holds no line breaks.
    std::string text;
    std::string line_text;
    const PanelLines panel = shown_panel_lines(state);
    float y = -1;
    for (const PanelLine& line : panel.lines()) {
        // Only neighbours with exactly the same height are joined. The starting -1 is never
        // compared, because line_text is still empty at the first piece.
        if (!line_text.empty() && line.y != y) {
            text += cp437_to_utf8(without_trailing_blanks(line_text)) + '\n';
            line_text.clear();
        }
        if (!line_text.empty() && line_text.back() != ' ')
            line_text.push_back(' ');
        y = line.y;
        append_closed_up(line_text, line.text.view());
    }
    // The loop writes a line only when the next one begins, so the last is added here, without a
    // line break.
    text += cp437_to_utf8(without_trailing_blanks(line_text));
    return with_decimal_comma(text);
}

}  // namespace kontur
