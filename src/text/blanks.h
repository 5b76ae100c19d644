// Blanks round a text, as an entry or a padded number has them.
#pragma once

#include <string_view>

namespace kontur {

// text without the blanks (' ') before and after it.
std::string_view trim_blanks(std::string_view text);

}  // namespace kontur
