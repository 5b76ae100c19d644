/*
 * Compares the number texts made with printf with those of std::to_chars, which serves as the
 * reference. Chosen samples cover zeros, extremes and non-finite values, then random values cover
 * ordinary sizes. The shortest form is compared for double and float, the plain form without
 * exponent for double.
 */
#include "text/number_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

namespace kontur {
namespace {

// Without a format argument to_chars picks the shortest text; with chars_format::fixed it writes
// no exponent. The buffer holds even 5e-324 in fixed form, 326 characters. to_chars adds no
// terminating zero, so the end comes from result.ptr.
template <typename T, typename... Format>
std::string by_to_chars(T value, Format... format) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
    return std::string(buffer, result.ptr);
}

// The forms made with printf are those of to_chars, for values of every size.
TEST(NumberChars, PrintfFormsAreThoseOfToChars) {
    const double samples[] = {0.0,          -0.0,
                              1.5,          0.1,
                              100000,       1e-7,
                              123456789,    1e20,
                              1e21,         -2.75,
                              0.3,          1e-5,
                              999.999,      5e-324,
                              1e308,        0.0625,
                              1e15,         1e16,
                              1e-4,         12.346,
                              std::nan(""), -std::numeric_limits<double>::infinity()};
    for (const double v : samples) {
        EXPECT_EQ(printf_forms::shortest_text(v), by_to_chars(v)) << v;
        EXPECT_EQ(printf_forms::shortest_text(static_cast<float>(v)),
                  by_to_chars(static_cast<float>(v)))
            << v;
        // 1e308, NaN and infinity are compared in the shortest form only.
        if (std::isfinite(v) && std::fabs(v) < 1e300) {
            EXPECT_EQ(printf_forms::shortest_plain_text(v),
                      by_to_chars(v, std::chars_format::fixed))
                << v;
        }
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 20000; ++i) {
        // Scaling by a random power of ten spreads the values over magnitudes up to 1e12. The
        // fixed seed keeps a failure repeatable.
        const double v = mantissa(random) * std::pow(10.0, exponent(random));
        ASSERT_EQ(printf_forms::shortest_text(v), by_to_chars(v)) << v;
        ASSERT_EQ(printf_forms::shortest_text(static_cast<float>(v)),
                  by_to_chars(static_cast<float>(v)))
            << v;
        ASSERT_EQ(printf_forms::shortest_plain_text(v), by_to_chars(v, std::chars_format::fixed))
            << v;
    }
}

}  // namespace
}  // namespace kontur
