#include "text/fixed_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "model/model.h"
#include "text/blanks.h"
#include "text/number_chars.h"

namespace kontur {

namespace {

constexpr int WHOLE_WIDTH = 5;

// Appends the decimal digits of a whole number held in a double, however large.
void append_whole_digits(FixedPointText& text, double magnitude) {
    // The values of the program are far below 2^32: their digits come from
    // the integer, which is many times quicker than the general conversion.
    if (magnitude < 4294967296.0) {
        char digits[10];
        const auto result =
            std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(magnitude));
        text.append(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
        return;
    }
    char buffer[320];
    const std::string_view digits = fixed_decimal(magnitude, 0, buffer);
    text.append(digits.empty() ? std::string_view("0") : digits);
}

// Appends text right-aligned in width columns.
void append_padded(FixedPointText& out, std::string_view text, std::size_t width) {
    if (text.size() < width)
        out.append(width - text.size(), ' ');
    out.append(text);
}

}  // namespace

FixedPointText number_to_text_buffer(float value) {
    FixedPointText text;
    if (!std::isfinite(value)) {
        append_padded(text, std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf"), 9);
        return text;
    }
    float whole = std::trunc(value);
    // The fraction of a float is exact in float, its product with 1000 exact
    // in double, so the rounding sees the exact value.
    double thousandths = round_half_even((static_cast<double>(value) - whole) * 1000.0);
    double whole_part = whole;
    if (thousandths >= 1000 || thousandths <= -1000) {
        whole_part += thousandths / 1000;
        thousandths = 0;
    }
    thousandths = std::fabs(thousandths);
    bool shows_minus = value < 0 && (whole_part != 0 || thousandths != 0);
    FixedPointText signed_whole;
    signed_whole.push_back(shows_minus ? '-' : ' ');
    append_whole_digits(signed_whole, std::fabs(whole_part));
    append_padded(text, signed_whole, WHOLE_WIDTH);
    text.push_back('.');
    int t = static_cast<int>(thousandths);
    text.push_back(static_cast<char>('0' + t / 100));
    text.push_back(static_cast<char>('0' + t / 10 % 10));
    text.push_back(static_cast<char>('0' + t % 10));
    return text;
}

std::string number_to_text(float value) {
    return std::string(number_to_text_buffer(value).view());
}

std::string plain_number(float value) {
    return std::string(trim_blanks(number_to_text_buffer(value)));
}

}  // namespace kontur
