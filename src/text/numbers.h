// Conversions between single-precision numbers and text: the free-format text
// of a number, reading a number from text, and a number through a picture.
#pragma once

#include <string>
#include <string_view>

#include "text/char_buffer.h"

namespace kontur {

// Room for every text a number conversion gives.
using NumberText = CharBuffer<32>;

// Free-format text: seven significant digits, trailing zeros dropped, plain
// form when it fits in seven integer and seven fractional digits, otherwise
// exponent form; a leading "-" or blank. 1.5 -> " 1.5", 0.25 -> " .25",
// 0.05235988 -> " 5.235988E-02".
std::string number_text(float x);
// The same text in a fixed buffer.
NumberText number_text_buffer(float x);

// The value number_text(x) stands for, as parse_number reads it: x rounded
// to seven significant digits, a half away from zero, as the nearest double;
// 0 for a number that is not finite. Made without the text, by arithmetic
// where it can be.
double seven_digit_value(float x);

// Reads a decimal number from the start of t after any leading blanks (sign,
// digits, ".", digits, exponent); what follows is ignored; no number there
// gives 0.
double parse_number(std::string_view t);
// How many characters of t parse_number reads, leading blanks included; 0
// when t does not start with a number.
std::size_t number_length(std::string_view t);

// x through a picture: "#" digit positions, "." the decimal point, every other
// character copied. "(####.###)" of 12.5 -> "(  12.500)".
std::string picture_text(std::string_view picture, float x);

}  // namespace kontur
