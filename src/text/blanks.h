// Blanks round a text, as an entry or a padded number has them.
#pragma once

#include <string_view>

namespace kontur {

// text without the blanks before and after it: the characters of blanks,
// by default the space alone.
std::string_view trim_blanks(std::string_view text, std::string_view blanks = " ");

}  // namespace kontur
