#include "text/numbers.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "text/number_chars.h"

namespace kontur {

namespace {

constexpr int SIGNIFICANT_DIGITS = 7;
constexpr int PLAIN_INTEGER_DIGITS = 7;
constexpr int PLAIN_FRACTION_DIGITS = 7;
// Every float has a finite decimal expansion; the smallest subnormal, 2^-149,
// needs 149 fractional digits, so this many digits are always exact.
constexpr int EXACT_FRACTION_DIGITS = 150;

// The exact decimal value of a finite float's magnitude: value = 0.digits
// shifted so that the first point_position digits stand before the point.
// digits always begins with a guard "0", so rounding up never overflows it.
// A float's magnitude has at most 39 integer digits.
struct Decimal {
    CharBuffer<1 + 39 + EXACT_FRACTION_DIGITS> digits;
    int point_position = 0;
};

Decimal exact_decimal(float x) {
    char buffer[256];
    const std::string_view text =
        fixed_decimal(std::fabs(static_cast<double>(x)), EXACT_FRACTION_DIGITS, buffer);
    std::size_t point = text.find('.');
    Decimal d;
    d.digits.push_back('0');
    d.digits.append(text.substr(0, point));
    if (point != std::string_view::npos)
        d.digits.append(text.substr(point + 1));
    d.point_position = static_cast<int>(point == std::string_view::npos ? text.size() : point) + 1;
    return d;
}

// Keeps the first keep digits, a following digit of 5 or more rounding up.
void round_at(Decimal& d, int keep) {
    if (keep < 1)
        keep = 1;  // the guard digit stays
    const auto kept = static_cast<std::size_t>(keep);
    if (kept >= d.digits.size())
        return;
    bool up = d.digits[kept] >= '5';
    d.digits.resize(kept);
    for (int i = keep - 1; up && i >= 0; --i) {
        char& digit = d.digits[static_cast<std::size_t>(i)];
        if (digit == '9') {
            digit = '0';
        } else {
            ++digit;
            up = false;
        }
    }
}

std::size_t first_nonzero(std::string_view digits) {
    std::size_t i = digits.find_first_not_of('0');
    return i == std::string_view::npos ? digits.size() : i;
}

std::string_view non_finite_text(float x) {
    if (std::isnan(x))
        return " NaN";
    return x < 0 ? "-Inf" : " Inf";
}

void append_two_digit_exponent(NumberText& text, int exponent) {
    text.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10)
        text.push_back('0');
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
    text.append(
        std::string_view(digits, ec == std::errc{} ? static_cast<std::size_t>(end - digits) : 0));
}

// Seven significant digits with trailing zeros dropped (nonempty, no leading
// zero) and the decimal exponent of the first of them.
struct Significand {
    CharBuffer<SIGNIFICANT_DIGITS + 1> digits;
    int exponent = 0;
};

Significand significand_of(float x) {
    Decimal d = exact_decimal(x);
    round_at(d, static_cast<int>(first_nonzero(d.digits)) + SIGNIFICANT_DIGITS);
    const std::string_view digits = d.digits;
    std::size_t lead = first_nonzero(digits);
    std::size_t last = digits.find_last_not_of('0');
    Significand s;
    s.digits.append(digits.substr(lead, last - lead + 1));
    s.exponent = d.point_position - static_cast<int>(lead) - 1;
    return s;
}

void append_plain_form(NumberText& text, const Significand& s) {
    const std::string_view digits = s.digits;
    if (s.exponent < 0) {
        text.push_back('.');
        text.append(static_cast<std::size_t>(-s.exponent - 1), '0');
        text.append(digits);
        return;
    }
    const auto integer_digits = static_cast<std::size_t>(s.exponent + 1);
    if (digits.size() <= integer_digits) {
        text.append(digits);
        text.append(integer_digits - digits.size(), '0');
        return;
    }
    text.append(digits.substr(0, integer_digits));
    text.push_back('.');
    text.append(digits.substr(integer_digits));
}

void append_exponent_form(NumberText& text, const Significand& s) {
    const std::string_view digits = s.digits;
    text.push_back(digits[0]);
    if (digits.size() > 1) {
        text.push_back('.');
        text.append(digits.substr(1));
    }
    text.push_back('E');
    append_two_digit_exponent(text, s.exponent);
}

bool fits_plain(const Significand& s) {
    int digit_count = static_cast<int>(s.digits.size());
    int integer_digits = s.exponent + 1;
    int fraction_digits = digit_count - integer_digits;  // counts the zeros after the point
    return integer_digits <= PLAIN_INTEGER_DIGITS && fraction_digits <= PLAIN_FRACTION_DIGITS;
}

// The field of a picture: an optional run of "#", then optionally "." and a
// run of "#"; at least one "#".
struct PictureField {
    std::size_t start = std::string_view::npos;
    std::size_t length = 0;
    int integer_positions = 0;
    int decimals = 0;
    bool has_point = false;
};

PictureField find_field(std::string_view picture) {
    PictureField f;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        bool point_then_digit =
            picture[i] == '.' && i + 1 < picture.size() && picture[i + 1] == '#';
        if (picture[i] == '#' || point_then_digit) {
            f.start = i;
            break;
        }
    }
    if (f.start == std::string_view::npos)
        return f;
    std::size_t i = f.start;
    for (; i < picture.size() && picture[i] == '#'; ++i)
        ++f.integer_positions;
    if (i < picture.size() && picture[i] == '.') {
        f.has_point = true;
        for (++i; i < picture.size() && picture[i] == '#'; ++i)
            ++f.decimals;
    }
    f.length = i - f.start;
    return f;
}

std::string field_text(const PictureField& f, float x) {
    if (!std::isfinite(x))
        return std::string(non_finite_text(x));
    Decimal d = exact_decimal(x);
    round_at(d, d.point_position + f.decimals);
    const std::string_view digits = d.digits;
    const auto point = static_cast<std::size_t>(d.point_position);
    std::string whole(digits.substr(0, point));
    std::string fraction(digits.substr(std::min(point, digits.size())));
    fraction.resize(f.decimals, '0');
    whole.erase(0, first_nonzero(whole));
    bool is_zero = whole.empty() && first_nonzero(fraction) == fraction.size();
    std::string number = (x < 0 && !is_zero ? "-" : "") + whole;
    // A whole number needs its digit; a fraction gets a "0" when there is room.
    if (whole.empty() &&
        (f.decimals == 0 || static_cast<int>(number.size()) < f.integer_positions)) {
        number += '0';
    }
    if (static_cast<int>(number.size()) < f.integer_positions) {
        number.insert(0, f.integer_positions - number.size(), ' ');
    }
    if (f.has_point)
        number += "." + fraction;
    return number;
}

// Reads a plain decimal number (digits, point, exponent) into value.
std::errc read_decimal(std::string_view number, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(number.data(), number.data() + number.size(), value).ec;
#else
    // Standard libraries without floating-point from_chars (the WebAssembly
    // build's) read it with strtod; the program sets no locale, so '.' is the point.
    const std::string text(number);
    errno = 0;
    const double read = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE && (read == 0 || std::isinf(read)))
        return std::errc::result_out_of_range;
    value = read;
    return std::errc{};
#endif
}

// Roughly the power of ten of a decimal number that is out of the double
// range: positive when it is too large, negative when it is too small.
long decimal_magnitude(std::string_view number) {
    std::size_t e = number.find_first_of("Ee");
    std::string_view mantissa = number.substr(0, e);
    std::size_t point = mantissa.find('.');
    if (point == std::string_view::npos)
        point = mantissa.size();
    std::size_t lead = mantissa.find_first_not_of("0.");
    if (lead == std::string_view::npos)
        return 0;
    long magnitude =
        lead < point ? static_cast<long>(point - lead) : -static_cast<long>(lead - point - 1);
    constexpr long LIMIT = 1000000;  // far beyond any double exponent
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::size_t p = e + 1;
        bool negative = number[p] == '-';
        if (number[p] == '+' || number[p] == '-')
            ++p;
        for (; p < number.size() && exponent < LIMIT; ++p)
            exponent = exponent * 10 + (number[p] - '0');
        if (negative)
            exponent = -exponent;
    }
    return magnitude + exponent;
}

}  // namespace

NumberText number_text_buffer(float x) {
    NumberText text;
    if (!std::isfinite(x)) {
        text.append(non_finite_text(x));
        return text;
    }
    if (x == 0) {
        text.append(" 0");
        return text;
    }
    const Significand s = significand_of(x);
    text.push_back(x < 0 ? '-' : ' ');
    if (fits_plain(s))
        append_plain_form(text, s);
    else
        append_exponent_form(text, s);
    return text;
}

std::string number_text(float x) {
    return std::string(number_text_buffer(x).view());
}

namespace {

// The powers of ten that a double holds exactly, 10^0 to 10^22.
constexpr std::array<double, 23> EXACT_POWERS_OF_TEN = [] {
    std::array<double, 23> powers{};
    double power = 1;
    for (double& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// The magnitudes rounded by integers below: their exact value times the power
// of ten that makes seven integer digits fits 128 bits, and so does the
// divisor.
constexpr float SMALLEST_BY_INTEGERS = 1e-10f;
constexpr float LARGEST_BY_INTEGERS = 1e10f;
constexpr std::uint32_t SEVEN_DIGITS_LOW = 1000000, SEVEN_DIGITS_HIGH = 10000000;

// 128 bits, which GCC and clang both have.
__extension__ using Wide = unsigned __int128;

Wide power_of_ten(int exponent) {
    Wide power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// A magnitude in the range above rounded to seven significant digits: the
// exact quotient magnitude * 10^(6 - e) = num / den, its first seven digits
// q, and q * 10^(e - 6) as one correctly rounded product or quotient of two
// exact doubles, the same double that reading its decimal text gives.
double seven_digits_by_integers(float magnitude) {
    int binary_exponent = 0;
    const float fraction = std::frexp(magnitude, &binary_exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
    const int shift = binary_exponent - 24;  // magnitude = mantissa * 2^shift
    int e = static_cast<int>(std::floor(std::log10(magnitude)));
    for (;;) {
        const int p = 6 - e;
        Wide num = mantissa, den = 1;
        if (p >= 0)
            num *= power_of_ten(p);
        else
            den *= power_of_ten(-p);
        if (shift >= 0)
            num <<= shift;
        else
            den <<= -shift;
        Wide q = num / den;
        if (q >= SEVEN_DIGITS_HIGH) {  // the guess of the exponent was one too low
            ++e;
            continue;
        }
        if (q < SEVEN_DIGITS_LOW) {
            --e;
            continue;
        }
        if (2 * (num % den) >= den)
            ++q;
        if (q == SEVEN_DIGITS_HIGH) {  // 9999999.5 up to 10000000
            q = SEVEN_DIGITS_LOW;
            ++e;
        }
        const auto digits = static_cast<double>(static_cast<std::uint32_t>(q));
        const int scale = e - 6;
        return scale >= 0 ? digits * EXACT_POWERS_OF_TEN[static_cast<std::size_t>(scale)]
                          : digits / EXACT_POWERS_OF_TEN[static_cast<std::size_t>(-scale)];
    }
}

}  // namespace

double seven_digit_value(float x) {
    const float magnitude = std::fabs(x);
    if (!(magnitude >= SMALLEST_BY_INTEGERS && magnitude < LARGEST_BY_INTEGERS))
        return parse_number(number_text_buffer(x));  // zero, far out, not finite
    const double value = seven_digits_by_integers(magnitude);
    return x < 0 ? -value : value;
}

namespace {

// Where the number at the start of t lies: the mantissa's first character
// (after the sign) and the end of the number; end 0 when there is none.
struct NumberSpan {
    std::size_t mantissa_start = 0, end = 0;
    bool negative = false;
};

NumberSpan number_span(std::string_view t) {
    // Fixed-point and free-format texts put blanks before the number.
    std::size_t i = t.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return {};
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    std::size_t mantissa_start = i;
    auto skip_digits = [&](std::size_t& p) {
        std::size_t begin = p;
        while (p < t.size() && t[p] >= '0' && t[p] <= '9')
            ++p;
        return p - begin;
    };
    std::size_t digit_count = skip_digits(i);
    if (i < t.size() && t[i] == '.') {
        std::size_t after_point = i + 1;
        std::size_t fraction_count = skip_digits(after_point);
        // A point without any digit on either side is not part of a number.
        if (digit_count + fraction_count > 0)
            i = after_point;
        digit_count += fraction_count;
    }
    if (digit_count == 0)
        return {};
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        std::size_t p = i + 1;
        if (p < t.size() && (t[p] == '+' || t[p] == '-'))
            ++p;
        if (skip_digits(p) > 0)
            i = p;
    }
    return {mantissa_start, i, negative};
}

}  // namespace

double parse_number(std::string_view t) {
    const NumberSpan span = number_span(t);
    if (span.end == 0)
        return 0;
    std::string_view number = t.substr(span.mantissa_start, span.end - span.mantissa_start);
    double value = 0;
    std::errc ec = read_decimal(number, value);
    if (ec == std::errc::result_out_of_range) {
        value = decimal_magnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc{}) {
        value = 0;
    }
    return span.negative ? -value : value;
}

std::size_t number_length(std::string_view t) {
    return number_span(t).end;
}

std::string picture_text(std::string_view picture, float x) {
    PictureField f = find_field(picture);
    if (f.start == std::string_view::npos)
        return std::string(picture);
    std::string text(picture.substr(0, f.start));
    text += field_text(f, x);
    text += picture.substr(f.start + f.length);
    return text;
}

}  // namespace kontur
