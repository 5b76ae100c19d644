#include "text/number_chars.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <version>

namespace kontur {

namespace {

// The shortest significant digits of a finite, positive value that read back
// to it (as float when single), and the decimal exponent of the first digit.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits printf_digits(double value, bool single) {
    char buffer[40];
    for (int precision = 0;; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
        const double back = std::strtod(buffer, nullptr);
        if (precision < 16 &&
            (single ? static_cast<float>(back) != static_cast<float>(value) : back != value))
            continue;
        const std::string_view text(buffer);
        const std::size_t e = text.find('e');
        Digits result;
        for (const char c : text.substr(0, e))
            if (c != '.')
                result.digits.push_back(c);
        while (result.digits.size() > 1 && result.digits.back() == '0')
            result.digits.pop_back();
        result.exponent = std::atoi(buffer + e + 1);
        return result;
    }
}

// A whole number in plain form is written with its exact digits, which are as
// many as the shortest digits padded with zeros.
std::string plain_of(const Digits& d, double value) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < 0)
        return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    if (count <= d.exponent + 1) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    return d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
}

std::string exponent_of(const Digits& d) {
    std::string text = d.digits.substr(0, 1);
    // Appended: GCC 12 warns falsely (-Wrestrict) about a literal before a temporary.
    if (d.digits.size() > 1) {
        text += '.';
        text.append(d.digits, 1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                  std::abs(d.exponent));
    return text + exponent;
}

// Sign, zero and what is not finite, then the digits' form.
template <typename Form>
std::string with_sign(double value, Form form) {
    if (std::isnan(value))
        return "nan";
    std::string text = std::isinf(value) ? "inf" : value == 0 ? "0" : form(std::fabs(value));
    // Put in front, not added: GCC 12 warns falsely (-Wrestrict) about a
    // text before a temporary.
    if (std::signbit(value))
        text.insert(text.begin(), '-');
    return text;
}

std::string shortest_of(double value, bool single) {
    return with_sign(value, [single](double v) {
        const Digits d = printf_digits(v, single);
        std::string plain = plain_of(d, v);
        std::string exponent = exponent_of(d);
        return exponent.size() < plain.size() ? exponent : plain;
    });
}

// The digits of a positive number's text in either of shortest_text's forms:
// "0.0125" -> "125", -2; "67108896" -> "67108896", 7; "1.5e+20" -> "15", 20.
ShortestDigits digits_of_text(std::string_view text) {
    ShortestDigits result;
    int before_point = 0;  // significant digits before the decimal point
    int zeros_after_point = 0;
    bool point = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        const char c = text[i];
        if (c == '.') {
            point = true;
        } else if (result.count == 0 && c == '0') {
            zeros_after_point += point ? 1 : 0;
        } else {
            result.digits[static_cast<std::size_t>(result.count++)] = c;
            before_point += point ? 0 : 1;
        }
    }
    result.exponent = before_point > 0 ? before_point - 1 : -zeros_after_point - 1;
    if (i < text.size()) {  // "e+XX" or "e-XX"
        int exponent = 0;
        for (std::size_t k = i + 2; k < text.size(); ++k)
            exponent = 10 * exponent + (text[k] - '0');
        result.exponent += text[i + 1] == '-' ? -exponent : exponent;
    }
    while (result.count > 1 && result.digits[static_cast<std::size_t>(result.count - 1)] == '0')
        --result.count;
    return result;
}

#ifdef __cpp_lib_to_chars
template <typename... Format>
std::string chars_of(auto value, Format... format) {
    char buffer[400];  // room for the longest plain form of a double
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
    return std::string(buffer, result.ptr);
}
#endif

}  // namespace

#ifdef __cpp_lib_to_chars
ShortestDigits shortest_digits(double magnitude) {
    char buffer[32];
    const char* const end =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific).ptr;
    return digits_of_text({buffer, static_cast<std::size_t>(end - buffer)});
}
ShortestDigits text_digits(float magnitude) {
    char buffer[64];
    const char* const end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    return digits_of_text({buffer, static_cast<std::size_t>(end - buffer)});
}
std::string shortest_text(float value) {
    return chars_of(value);
}
std::string shortest_text(double value) {
    return chars_of(value);
}
std::string shortest_plain_text(double value) {
    return chars_of(value, std::chars_format::fixed);
}
#else
ShortestDigits shortest_digits(double magnitude) {
    return digits_of_text(exponent_of(printf_digits(magnitude, false)));
}
ShortestDigits text_digits(float magnitude) {
    return digits_of_text(printf_forms::shortest_text(magnitude));
}
std::string shortest_text(float value) {
    return printf_forms::shortest_text(value);
}
std::string shortest_text(double value) {
    return printf_forms::shortest_text(value);
}
std::string shortest_plain_text(double value) {
    return printf_forms::shortest_plain_text(value);
}
#endif

namespace printf_forms {

std::string shortest_text(float value) {
    return shortest_of(value, true);
}
std::string shortest_text(double value) {
    return shortest_of(value, false);
}
std::string shortest_plain_text(double value) {
    return with_sign(value, [](double v) { return plain_of(printf_digits(v, false), v); });
}

}  // namespace printf_forms

std::string_view fixed_decimal(double magnitude, int fraction_digits, std::span<char> buffer) {
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                         std::chars_format::fixed, fraction_digits);
    if (ec != std::errc{})
        return {};
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
#else
    // Without floating-point to_chars (the WebAssembly build's library), printf's
    // fixed format, which is exact there too.
    const int length =
        std::snprintf(buffer.data(), buffer.size(), "%.*f", fraction_digits, magnitude);
    if (length <= 0 || length >= static_cast<int>(buffer.size()))
        return {};
    return {buffer.data(), static_cast<std::size_t>(length)};
#endif
}

}  // namespace kontur
