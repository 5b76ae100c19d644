#include "text/fixed_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "model/model.h"
#include "text/number_chars.h"

namespace kontur {

namespace {

constexpr int WHOLE_WIDTH = 5;
// From here up every float is a whole number.
constexpr float WHOLE_FLOATS = 8388608.0f;  // 2^23

// Writes the decimal digits of a whole number held in a double, however large.
char* write_whole_digits(char* at, double magnitude) {
    // The values of the program are far below 2^32: their digits come from
    // the integer, which is many times quicker than the general conversion.
    if (magnitude < 4294967296.0)
        return std::to_chars(at, at + 10, static_cast<std::uint32_t>(magnitude)).ptr;
    char buffer[320];
    std::string_view digits = fixed_decimal(magnitude, 0, buffer);
    if (digits.empty())
        digits = "0";
    return std::copy(digits.begin(), digits.end(), at);
}

// The thousandths of a finite value's fraction, rounded, a half to even: the
// fraction of a float is exact in float, its product with 1000 exact in
// double, so the rounding sees the exact value.
double fraction_thousandths(float value, float whole) {
    return round_half_even((static_cast<double>(value) - whole) * 1000.0);
}

}  // namespace

std::string_view plain_number_chars(float value, PlainNumberChars& buffer) {
    char* const start = buffer.data();
    if (!std::isfinite(value)) {
        const std::string_view text = std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
        return {start,
                static_cast<std::size_t>(std::copy(text.begin(), text.end(), start) - start)};
    }
    const float whole = std::trunc(value);
    double thousandths = fraction_thousandths(value, whole);
    double whole_part = whole;
    if (thousandths >= 1000 || thousandths <= -1000) {
        whole_part += thousandths / 1000;
        thousandths = 0;
    }
    thousandths = std::fabs(thousandths);
    char* at = start;
    if (value < 0 && (whole_part != 0 || thousandths != 0))
        *at++ = '-';
    at = write_whole_digits(at, std::fabs(whole_part));
    const int t = static_cast<int>(thousandths);
    *at++ = '.';
    *at++ = static_cast<char>('0' + t / 100);
    *at++ = static_cast<char>('0' + t / 10 % 10);
    *at++ = static_cast<char>('0' + t % 10);
    return {start, static_cast<std::size_t>(at - start)};
}

FixedPointText number_to_text_buffer(float value) {
    PlainNumberChars chars;
    const std::string_view plain = plain_number_chars(value, chars);
    // The sign or a blank and the whole digits take five columns at least,
    // the point and the thousandths four; a text that is no number nine.
    std::size_t width = 9;
    if (std::isfinite(value)) {
        const std::size_t whole_digits = plain.size() - 4 - (plain.front() == '-' ? 1 : 0);
        width = std::max<std::size_t>(WHOLE_WIDTH, 1 + whole_digits) + 4;
    }
    FixedPointText text;
    text.append(width - plain.size(), ' ');
    text.append(plain);
    return text;
}

std::string number_to_text(float value) {
    return std::string(number_to_text_buffer(value).view());
}

std::string plain_number(float value) {
    PlainNumberChars chars;
    return std::string(plain_number_chars(value, chars));
}

float nearest_thousandth(float value) {
    if (!std::isfinite(value))  // "NaN", "Inf" and "-Inf" read as no number
        return 0;
    if (std::fabs(value) >= WHOLE_FLOATS)  // its text is its exact whole number
        return value;
    const float whole = std::trunc(value);
    // The text's whole digits and thousandths as one exact count; the text is
    // read as the double nearest count / 1000, which one division gives.
    const double count = static_cast<double>(whole) * 1000 + fraction_thousandths(value, whole);
    const double read = count / 1000;
    return static_cast<float>(read == 0 ? 0.0 : read);  // the text of a zero has no "-"
}

}  // namespace kontur
