// Nine-character fixed-point text with three decimals, used to keep entries to
// the nearest thousandth and to line numbers up in the values panel.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "text/char_buffer.h"

namespace kontur {

// 12.5 -> "   12.500", -0.0004 -> "    0.000", -2999.5 -> "-2999.500".
// A whole part of five or more digits widens the text instead of losing digits.
std::string number_to_text(float value);
// The same text in a fixed buffer (room for the widest float).
using FixedPointText = CharBuffer<48>;
FixedPointText number_to_text_buffer(float value);
// number_to_text without its padding blanks.
std::string plain_number(float value);
// The same text written into buffer, without the heap.
using PlainNumberChars = std::array<char, 48>;
std::string_view plain_number_chars(float value, PlainNumberChars& buffer);
// The value the text of number_to_text(value) reads back as (as a double,
// then a float): value to the nearest thousandth, made by arithmetic.
float nearest_thousandth(float value);

}  // namespace kontur
