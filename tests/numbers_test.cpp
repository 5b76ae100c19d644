/*
 * Checks how floats become text and how text becomes numbers again. number_text writes up to seven
 * significant digits in free format, picture_text fills a pattern of "#" positions, and
 * parse_number reads the leading number of a text. The three meet in the round trips: plain texts
 * have to read back to the same float, and seven_digit_value has to equal, bit for bit, what
 * parsing the written text gives. The remaining tests are tables of inputs and exact results.
 */
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "support/float_steps.h"

namespace kontur {
namespace {

// The expected text includes the first character, a blank or "-" that number_text puts before the
// number.
struct TextCase {
    float value;
    const char* text;
};

// No "0" stands before the point, and the exponent form comes in when plain digits would need more
// than seven places. So 0.0000001 stays " .0000001", while 0.00000012 would need eight decimals
// and becomes " 1.2E-07"; likewise 12000000 has eight digits and becomes " 1.2E+07".
TEST(NumberText, FreeFormat) {
    const TextCase cases[] = {
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {1.5f, " 1.5"},
        {0.25f, " .25"},
        {-0.25f, "-.25"},
        {0.5f, " .5"},
        {-0.001f, "-.001"},
        {6.28318548f, " 6.283185"},
        {0.05235988f, " 5.235988E-02"},
        {12000000.0f, " 1.2E+07"},
        {60.0f, " 60"},
        {-360.0f, "-360"},
        {1234567.0f, " 1234567"},
        {0.1234567f, " .1234567"},
        {0.0000001f, " .0000001"},
        {0.00000012f, " 1.2E-07"},
        {0.01234567f, " 1.234567E-02"},
        {100.0f, " 100"},
        {0.1f, " .1"},
        {1e30f, " 1E+30"},
        {-1.5e-30f, "-1.5E-30"},
        {std::numeric_limits<float>::max(), " 3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_text(c.value), c.text) << c.value;
    }
}

// 9999999.5 rounds to 10000000, an eight-digit number, hence " 1E+07". Of the two exact halves,
// 10000005 is the telling one: rounding to even would give 1E+07, whereas 10000015 ends in 2 by
// either rule.
TEST(NumberText, RoundsTheExactValueAtTheEighthDigitUpward) {
    const TextCase cases[] = {
        // Carries that lengthen the number move it to exponent form.
        {9999999.5f, " 1E+07"},
        {0.99999999f, " 1"},
        {99.999999f, " 100"},
        // Exact halves at the eighth digit round up, not to even.
        {10000005.0f, " 1.000001E+07"},
        {10000015.0f, " 1.000002E+07"},
        // 2.0000005 is held as slightly less, 1.2345675 slightly more.
        {2.0000005f, " 2"},
        {1.2345675f, " 1.234568"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_text(c.value), c.text) << c.value;
    }
}

// Cutting the text shortens without rounding: " .5235988" gives " .5235", where rounding to four
// decimals would give .5236. The leading blank counts as one of the six characters.
TEST(NumberText, LeadingCharactersOfLongFractions) {
    EXPECT_EQ(number_text(2.5132741f).substr(0, 6), " 2.513");
    EXPECT_EQ(number_text(0.5235988f).substr(0, 6), " .5235");
}

// The sign position is kept here too, so infinity and NaN start with a blank and only negative
// infinity with "-".
TEST(NumberText, NonFiniteValuesGiveText) {
    EXPECT_EQ(number_text(std::numeric_limits<float>::infinity()), " Inf");
    EXPECT_EQ(number_text(-std::numeric_limits<float>::infinity()), "-Inf");
    EXPECT_EQ(number_text(std::numeric_limits<float>::quiet_NaN()), " NaN");
}

TEST(NumberText, ReadsBackToTheSameFloatWhenPlain) {
    for (float v : {0.001f, 12.345f, -999.999f, 123456.7f, 6.283185f}) {
        EXPECT_EQ(static_cast<float>(parse_number(number_text(v))), v) << v;
    }
}

// The arithmetic rounding gives the value of the text, to the bit: at the
// halves (which round away from zero), at the carries into a new digit, at
// the ends of its range and beyond them, and over floats drawn from the
// whole range.
TEST(SevenDigitValue, IsTheValueOfTheText) {
    // A failed ASSERT inside the lambda leaves only the lambda, so the loops go on and report
    // further differences. Comparing bits instead of values also tells -0.0 from 0.0.
    const auto expect_text_value = [](float x) {
        const double by_text = parse_number(number_text_buffer(x));
        const double by_arithmetic = seven_digit_value(x);
        ASSERT_TRUE(testing::same_bits(by_text, by_arithmetic))
            << x << ": " << by_arithmetic << " instead of " << by_text;
    };
    // 12345.625 and 1048576.5 are exact halves at the eighth digit; 9999999.5 and 9.9999995 lie
    // where rounding carries into a new digit.
    const float edges[] = {12345.625f,
                           1048576.5f,
                           9999999.5f,
                           0.5f,
                           9.9999995f,
                           999999.94f,
                           1e-10f,
                           1e10f,
                           0.0f,
                           -0.0f,
                           1e-30f,
                           3e38f,
                           1.4e-45f,
                           6.283185f,
                           std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (const float edge : edges)
        testing::for_floats_near(edge, 300, expect_text_value);
    std::mt19937 random(29);
    std::uniform_real_distribution<float> exponent(-11, 11);
    std::uniform_real_distribution<float> mantissa(1, 10);
    // floor makes the exponent whole, from -11 to 10, so the values run from 1e-11 to about 1e11
    // and pass both 1e-10 and 1e10.
    for (int i = 0; i < 200000; ++i)
        expect_text_value(mantissa(random) * std::pow(10.0f, std::floor(exponent(random))));
}

// Reading stops at the first character that can't continue the number, and a text without digits
// gives 0. An exponent counts only if digits follow it: "2E+2x" is 200, but "3E-" is 3. A comma
// ends the number, so "1,5" is 1.
TEST(ParseNumber, ReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12},    {"abc", 0},     {"", 0},      {"-.5", -0.5},  {"+7", 7},
        {"5.", 5},        {".", 0},       {"-", 0},     {"-.", 0},      {"1.5E3", 1500},
        {"1.5e-2", .015}, {"2E+2x", 200}, {"3E", 3},    {"3E-", 3},     {"4e+x", 4},
        {"12.5.6", 12.5}, {"007", 7},     {"-0", 0},    {" 12", 12},    {"999.999", 999.999},
        {"1,5", 1},       {"--1", 0},     {"0.1", 0.1}, {"1E2E3", 100}, {".25E1", 2.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_number(c.text), c.value) << '"' << c.text << '"';
    }
}

// Fixed-point and free-format texts begin with blanks; they are read back.
TEST(ParseNumber, SkipsLeadingBlanks) {
    EXPECT_EQ(parse_number("   12.500"), 12.5);
    EXPECT_EQ(parse_number("  -12.500"), -12.5);
    EXPECT_EQ(parse_number(" 2.513"), 2.513);
    EXPECT_EQ(parse_number(" .5235"), 0.5235);
    EXPECT_EQ(parse_number(" 5.235"), 5.235);
    EXPECT_EQ(parse_number("   "), 0);
    // Blanks are skipped before the sign, not after it.
    EXPECT_EQ(parse_number("- 1"), 0);
}

// Exponents far too long for an int must still give infinity or zero. A zero mantissa wins over
// any exponent, as in "0E99999", and digits alone can leave the range too: 400 nines exceed the
// largest double.
TEST(ParseNumber, OutOfRangeExponentsSaturate) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(parse_number("1E400"), inf);
    EXPECT_EQ(parse_number("-1E400"), -inf);
    EXPECT_EQ(parse_number("1E99999999999999999999999"), inf);
    EXPECT_EQ(parse_number("0.0001E-99999999999999999999"), 0);
    EXPECT_EQ(parse_number("1E-400"), 0);
    EXPECT_EQ(parse_number("0E99999"), 0);
    EXPECT_EQ(parse_number(std::string(400, '9')), inf);
    EXPECT_EQ(parse_number("." + std::string(400, '0') + "1"), 0);
}

// Each "#" is one position, filled with blanks on the left, and the decimals are rounded to those
// in the picture. A minus sign uses up a position before the point. A value that rounds to zero
// loses its sign: -0.0004 shows as 0.000.
TEST(PictureText, PicturesInUse) {
    const struct {
        const char* picture;
        float value;
        const char* text;
    } cases[] = {
        {"(####.###)", 12.5f, "(  12.500)"},
        {"(####.###)", -0.5f, "(  -0.500)"},
        {"(####.###)", -999.999f, "(-999.999)"},
        {"(####.###)", 0.0f, "(   0.000)"},
        {"(####.###)", 0.0005f, "(   0.001)"},
        {"(####.###)", -0.0004f, "(   0.000)"},
        {"(####.###)", 0.9996f, "(   1.000)"},
        {"(####.###)", 1234.5678f, "(1234.568)"},
        {"(###)", 60.0f, "( 60)"},
        {"(###)", 360.0f, "(360)"},
        {"(###)", 0.0f, "(  0)"},
        {"(##)", 9.0f, "( 9)"},
        {"(##)", 15.0f, "(15)"},
        {"(##)", 0.0f, "( 0)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(picture_text(c.picture, c.value), c.text) << c.picture << ' ' << c.value;
    }
}

// Characters around the "#" positions are copied, and a picture without any comes back unchanged.
// 2.25 with one decimal gives 2.3, so an exact half moves away from zero. -15 needs three
// positions and widens "(##)" rather than losing its sign.
TEST(PictureText, OtherPicturesAndWideValues) {
    const struct {
        const char* picture;
        float value;
        const char* text;
    } cases[] = {
        // The sign takes the only free position, so no "0" before the point.
        {"#.##", -0.5f, "-.50"},
        {"##.##", -0.5f, "-0.50"},
        {".##", 0.25f, ".25"},
        {"x=###.#!", 2.25f, "x=  2.3!"},
        // Wider than the picture: written in full.
        {"(##)", 360.0f, "(360)"},
        {"(##)", -15.0f, "(-15)"},
        {"(####.###)", 12345.5f, "(12345.500)"},
        {"(####.###)", -3e20f, "(-300000006012263202816.000)"},
        {"(##)", std::numeric_limits<float>::infinity(), "( Inf)"},
        {"none", 5.0f, "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(picture_text(c.picture, c.value), c.text) << c.picture << ' ' << c.value;
    }
}

}  // namespace
}  // namespace kontur
