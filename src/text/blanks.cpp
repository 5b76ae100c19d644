/*
 * Trims by narrowing the view without copying, so the result still points into the caller's
 * characters.
 */
#include "text/blanks.h"

namespace kontur {

std::string_view trim_blanks(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace kontur
