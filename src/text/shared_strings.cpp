#include "text/shared_strings.h"

#include "model/model.h"
#include "text/cp437.h"

namespace kontur {

namespace {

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

}  // namespace kontur
