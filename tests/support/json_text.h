// JSON texts compared as the reports write them.
#pragma once

#include <string>
#include <string_view>

namespace kontur::testing {

// The same JSON on one line: the line breaks and blanks between the tokens
// dropped, the texts kept as they are.
std::string one_line_json(std::string_view json);

// Every number rewritten as the shortest text of the double it reads as, so
// that two writers' JSON compare equal where their layout and their values
// agree, whichever of a number's equally short texts each one chose.
std::string numbers_as_read(std::string_view json);

}  // namespace kontur::testing
