// A double in plain decimal notation with a fixed number of fraction digits,
// the way every number text of the program starts.
#pragma once

#include <span>
#include <string_view>

namespace kontur {

// magnitude with fraction_digits digits after the point (none and no point
// for 0), written into buffer; empty when the buffer is too small.
std::string_view fixed_decimal(double magnitude, int fraction_digits, std::span<char> buffer);

}  // namespace kontur
