#include "text/fixed_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "support/float_steps.h"
#include "text/numbers.h"

namespace kontur {
namespace {

struct TextCase {
    float value;
    const char* text;
};

TEST(NumberToText, NineCharactersWithThreeDecimals) {
    // 1.0625 and 1.1875 are exact ties in binary and go to the even last digit, 1.062 and 1.188.
    // 2.0005f is stored just below its tie and gives 2.000, 0.0005f just above and gives 0.001. A
    // value that rounds to zero loses its minus.
    const TextCase cases[] = {
        {12.5f, "   12.500"},     {-12.5f, "  -12.500"},      {0.0f, "    0.000"},
        {0.5f, "    0.500"},      {-0.5f, "   -0.500"},       {-0.001f, "   -0.001"},
        {-0.0004f, "    0.000"},  {0.0005f, "    0.001"},     {0.9996f, "    1.000"},
        {-0.9996f, "   -1.000"},  {12.3456f, "   12.346"},    {999.999f, "  999.999"},
        {-999.999f, " -999.999"}, {2999.5f, " 2999.500"},     {-2999.5f, "-2999.500"},
        {-0.0f, "    0.000"},     {9999.9999f, " 10000.000"}, {1.0625f, "    1.062"},
        {1.1875f, "    1.188"},   {2.0005f, "    2.000"},     {-2.0005f, "   -2.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_to_text(c.value), c.text) << c.value;
    }
}

// Entries are kept to the nearest thousandth by reading the text back.
TEST(NumberToText, ReadsBackToTheNearestThousandth) {
    const struct {
        float value;
        float kept;
    } cases[] = {
        {12.3456f, 12.346f}, {-0.0004f, 0.0f}, {-999.999f, -999.999f},
        {0.9996f, 1.0f},     {-7.0f, -7.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<float>(parse_number(number_to_text(c.value))), c.kept) << c.value;
    }
}

// The arithmetic gives the float the text reads back as, to the bit: round
// the halves of a thousandth (which go to even), the carries into the next
// whole number, zeros of either sign, the range's ends, large and non-finite
// values, and floats drawn from the range an entry may have.
TEST(NearestThousandth, IsWhatTheTextReadsBackAs) {
    const auto expect_text_value = [](float x) {
        const auto by_text = static_cast<float>(parse_number(number_to_text(x)));
        const float by_arithmetic = nearest_thousandth(x);
        ASSERT_TRUE(testing::same_bits(by_text, by_arithmetic))
            << x << ": " << by_arithmetic << " instead of " << by_text;
    };
    const float edges[] = {0.0005f,
                           0.0015f,
                           2.0625f,
                           12.3445f,
                           0.9995f,
                           999.9995f,
                           999.999f,
                           0.0f,
                           1.0f,
                           8388608.0f,
                           4294967296.0f,
                           3e38f,
                           1.4e-45f,
                           std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (const float edge : edges)
        testing::for_floats_near(edge, 300, expect_text_value);
    std::mt19937 random(28);
    std::uniform_real_distribution<float> entry(-1000, 1000);
    for (int i = 0; i < 200000; ++i)
        expect_text_value(entry(random));
}

TEST(NumberToText, LargeWholePartsWidenTheText) {
    // A positive number keeps a blank where the minus would stand, so 10000 takes ten characters,
    // not nine. The nearest float to -99999.9999 is already -100000.
    const TextCase cases[] = {
        {10000.0f, " 10000.000"},
        {-10000.0f, "-10000.000"},
        {123456.5f, " 123456.500"},
        {-99999.9999f, "-100000.000"},
        {1e20f, " 100000002004087734272.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_to_text(c.value), c.text) << c.value;
    }
}

TEST(NumberToText, NonFiniteValuesKeepTheWidth) {
    EXPECT_EQ(number_to_text(std::numeric_limits<float>::infinity()), "      Inf");
    EXPECT_EQ(number_to_text(std::numeric_limits<float>::quiet_NaN()), "      NaN");
}

}  // namespace
}  // namespace kontur
