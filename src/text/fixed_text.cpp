#include "text/fixed_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/model.h"

namespace kontur {

namespace {

constexpr int WHOLE_WIDTH = 5;

// Appends the decimal digits of a whole number held in a double, however large.
void append_whole_digits(FixedPointText& text, double magnitude) {
    char buffer[320];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 0);
    text.append(ec == std::errc{} ? std::string_view(buffer, static_cast<std::size_t>(end - buffer))
                                  : std::string_view("0"));
#else
    // Without floating-point to_chars (the WebAssembly build's library), printf's
    // fixed format, which is exact there too.
    const int length = std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    text.append(length > 0 && length < static_cast<int>(sizeof buffer)
                    ? std::string_view(buffer, static_cast<std::size_t>(length))
                    : std::string_view("0"));
#endif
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
    const std::string text = number_to_text(value);
    return text.substr(text.find_first_not_of(' '));
}

}  // namespace kontur
