#include "text/shared_strings.h"

#include "language/language.h"
#include "model/model.h"
#include "text/cp437.h"

namespace kontur {

namespace {

// The width of the captions' column in the help's list of cases.
constexpr std::size_t CAPTION_COLUMNS = 27;

constexpr const char* CAPTIONS[CASE_COUNT] = {
    // Two literals, since "\x81b" would be one escape; the parentheses tell
    // the compiler the joining is meant.
    ("Gegen\x81"
     "berliegende Kreise"),
    "Gleichliegende Kreise",
    "Zwischenliegende Kreise 1",
    "Zwischenliegende Kreise 2",
};

}  // namespace

const char* case_caption(int case_index) {
    return CAPTIONS[case_index];
}

std::string case_caption_utf8(int case_index) {
    return cp437_to_utf8(case_caption(case_index));
}

std::string no_solution_text_utf8() {
    return cp437_to_utf8(NO_SOLUTION_TEXT);
}

std::string cases_explained() {
    const char* const touching[CASE_COUNT] = {
        tr("the third circle touches both circles from outside"), tr("it encloses both circles"),
        tr("it touches circle 1 from outside, encloses circle 2"),
        tr("it encloses circle 1, touches circle 2 from outside")};
    std::string text =
        tr("The four cases, each with two solutions that are mirror images across the line\n"
           "through the two centres (solution 1 on the left of a result page, 2 on the right):\n");
    for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
        // The captions are code page 437, one byte a column.
        const std::string caption = case_caption(case_index);
        text += "  " + std::to_string(case_index + 1) + " " + case_caption_utf8(case_index) +
                std::string(CAPTION_COLUMNS - caption.size(), ' ') + touching[case_index] + '\n';
    }
    return text +
           tr("The screen draws y downwards, every file y upwards (as a CAD program shows it):\n"
              "a third centre with the larger y is the lower drawing of its view.\n");
}

}  // namespace kontur
