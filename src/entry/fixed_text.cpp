#include "entry/fixed_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "model/model.h"

namespace kontur {

namespace {

constexpr int WHOLE_WIDTH = 5;

// Decimal digits of a whole number held in a double, however large.
std::string whole_digits(double magnitude) {
    char buffer[320];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 0);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
#else
    // Without floating-point to_chars (the WebAssembly build's library), printf's
    // fixed format, which is exact there too.
    const int length = std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    return length > 0 && length < static_cast<int>(sizeof buffer) ? std::string(buffer, length)
                                                                  : std::string("0");
#endif
}

std::string pad_left(std::string text, std::size_t width) {
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace

std::string number_to_text(float value) {
    if (!std::isfinite(value)) {
        return pad_left(std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf"), 9);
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
    // Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal
    // prepended to a temporary string.
    std::string text(1, shows_minus ? '-' : ' ');
    text += whole_digits(std::fabs(whole_part));
    text = pad_left(std::move(text), WHOLE_WIDTH);
    text += '.';
    int t = static_cast<int>(thousandths);
    text += static_cast<char>('0' + t / 100);
    text += static_cast<char>('0' + t / 10 % 10);
    text += static_cast<char>('0' + t % 10);
    return text;
}

}  // namespace kontur
