#include "text/blanks.h"

namespace kontur {

std::string_view trim_blanks(std::string_view text, std::string_view blanks) {
    // A plain scan from each end: the blanks are one or two characters.
    const auto is_blank = [blanks](char c) {
        for (const char blank : blanks)
            if (c == blank)
                return true;
        return false;
    };
    std::size_t first = 0, last = text.size();
    while (first < last && is_blank(text[first]))
        ++first;
    while (last > first && is_blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

}  // namespace kontur
