// What the page says aloud and shows as text of the program's screens: the
// values panel as lines of text, the short sentences of the live region for
// the data entry and the result pages, numbers with the decimal comma.
#pragma once

#include <string>

#include "app/program_state.h"
#include "model/model.h"

namespace kontur {

// The panel's lines as text: the lines on one height joined, blanks closed up,
// UTF-8, every number with the decimal comma of the page's German.
std::string panel_text(const ProgramState& state);

// A number's text with the decimal comma: every "." between two digits.
std::string with_decimal_comma(std::string text);

// What the results now shown are, for a short spoken sentence of what changed.
struct ShownResults {
    bool any = false;  // false before the first result page of a calculation
    bool solved = false;
    bool enlarged = false;
    float display_mode = 0;
    std::string cases;   // the captions of the page's cases, UTF-8, joined by " und "
    float solution = 0;  // the enlarged solution (1 or 2)
};
ShownResults shown_results(const ProgramState& state);
// The sentence that says what changed from before to now (UTF-8).
std::string results_change_sentence(const ShownResults& before, const ShownResults& now);

// The sentences spoken when the entry stands at field: what the field before
// took (when accepted is true) and what the program asks for now (UTF-8).
std::string entry_sentence(int field, const ContourInput& values, bool accepted);

}  // namespace kontur
