// Numbers as the export formats write them: the shortest text that reads
// back to the same value, in the forms std::to_chars gives. Written here once,
// so that a standard library without floating-point to_chars (the web build's)
// writes the same text.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace kontur {

// Plain or exponent form, whichever is shorter (plain on a tie): 1.5 -> "1.5",
// 1e-07f -> "1e-07", 100000 -> "100000".
std::string shortest_text(float value);
std::string shortest_text(double value);

// Significant digits without trailing zeros, and the decimal exponent of the
// first: 0.0125 -> "125", -2.
struct ShortestDigits {
    std::array<char, 24> digits{};
    int count = 0;
    int exponent = 0;
    std::string_view view() const { return {digits.data(), static_cast<std::size_t>(count)}; }
};
// The fewest digits that read back to a finite, positive magnitude, the
// closest of them, and the even one on a tie.
ShortestDigits shortest_digits(double magnitude);
// The digits of shortest_text(magnitude): the same as the fewest digits,
// except that a whole number the text writes out in full keeps all of its
// digits (67108896 -> "67108896", 7, where the fewest are "671089").
ShortestDigits text_digits(float magnitude);

// Plain form, the fewest digits that read back: 0.1 -> "0.1", 1e20 -> "100000000000000000000".
std::string shortest_plain_text(double value);

// magnitude with fraction_digits digits after the point (none and no point
// for 0), exact, written into buffer without the heap; empty when the buffer
// is too small. The number texts of the screen start from it.
std::string_view fixed_decimal(double magnitude, int fraction_digits, std::span<char> buffer);

// The same texts made with printf and strtod alone, which the functions above
// use where the standard library has no floating-point to_chars.
namespace printf_forms {
std::string shortest_text(float value);
std::string shortest_text(double value);
std::string shortest_plain_text(double value);
}  // namespace printf_forms

}  // namespace kontur
