#include "export/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "text/number_chars.h"

namespace kontur {

namespace {

// Where a number's digits are written in plain form, by the decimal point's
// place after the first digit: from 0.0001 up to below 1e15.
constexpr int SMALLEST_PLAIN_EXPONENT = -4;
constexpr int LARGEST_PLAIN_EXPONENT = 14;

// The shortest digits of a finite, positive magnitude laid out: plain with a
// ".0" for a whole number, otherwise with an exponent of at least two digits.
char* write_magnitude(char* out, const ShortestDigits& d) {
    const int count = d.count;
    const int point = d.exponent + 1;  // digits before the decimal point
    const char* digits = d.digits.data();
    if (d.exponent >= 0 && d.exponent <= LARGEST_PLAIN_EXPONENT) {
        if (count <= point) {
            out = std::copy_n(digits, count, out);
            out = std::fill_n(out, point - count, '0');
            return std::copy_n(".0", 2, out);
        }
        out = std::copy_n(digits, point, out);
        *out++ = '.';
        return std::copy_n(digits + point, count - point, out);
    }
    if (d.exponent < 0 && d.exponent >= SMALLEST_PLAIN_EXPONENT) {
        out = std::copy_n("0.", 2, out);
        out = std::fill_n(out, -point, '0');
        return std::copy_n(digits, count, out);
    }
    *out++ = digits[0];
    if (count > 1) {
        *out++ = '.';
        out = std::copy_n(digits + 1, count - 1, out);
    }
    *out++ = 'e';
    *out++ = d.exponent < 0 ? '-' : '+';
    const int exponent = std::abs(d.exponent);
    if (exponent < 10)
        *out++ = '0';
    return std::to_chars(out, out + 4, exponent).ptr;
}

// The longest number: a sign, 17 digits, the point and an exponent; or a
// whole number of up to 15 digits with ".0".
constexpr std::size_t NUMBER_ROOM = 32;

// A double's fewest digits; a float's as its shortest text has them, so that
// a whole float keeps the exact digits it is written with.
ShortestDigits digits_of(double magnitude) {
    return shortest_digits(magnitude);
}
ShortestDigits digits_of(float magnitude) {
    return text_digits(magnitude);
}

// A finite or not finite number at at.
template <typename T>
char* write_number(char* at, T number) {
    if (!std::isfinite(number))
        return std::copy_n("null", 4, at);
    if (std::signbit(number))
        *at++ = '-';
    if (number == 0)
        return std::copy_n("0.0", 3, at);
    return write_magnitude(at, digits_of(std::fabs(number)));
}

}  // namespace

char* JsonWriter::room(std::size_t size) {
    if (finished_) {  // what was appended meanwhile stays
        used_ = out_.size();
        finished_ = false;
    }
    if (out_.size() - used_ < size)
        grow(size);
    return out_.data() + used_;
}

void JsonWriter::grow(std::size_t size) {
    // A few kilobytes at a time: a batch appends line after line to one
    // string, which must not double each time.
    constexpr std::size_t STEP = 4096;
    out_.resize(used_ + std::max(size, STEP));
}

char* JsonWriter::separate(char* at) {
    if (after_key_) {
        after_key_ = false;
        return at;
    }
    if (depth_ == 0)
        return at;
    bool& has_members = has_members_[static_cast<std::size_t>(depth_ - 1)];
    if (has_members)
        *at++ = ',';
    has_members = true;
    return new_line(at, depth_);
}

char* JsonWriter::new_line(char* at, int level) const {
    if (layout_ == JsonLayout::OneLine)
        return at;
    *at++ = '\n';
    return std::fill_n(at, 2 * level, ' ');
}

void JsonWriter::open(char bracket) {
    char* at = separate(room(SEPARATOR_ROOM + 1));
    *at++ = bracket;
    written(at);
    has_members_[static_cast<std::size_t>(depth_)] = false;
    ++depth_;
}

void JsonWriter::close(char bracket) {
    --depth_;
    char* at = room(SEPARATOR_ROOM + 1);
    if (has_members_[static_cast<std::size_t>(depth_)])
        at = new_line(at, depth_);
    *at++ = bracket;
    written(at);
}

void JsonWriter::key(const JsonKey& name) {
    const std::string_view text =
        layout_ == JsonLayout::OneLine ? name.one_line() : name.indented();
    char* at = separate(room(SEPARATOR_ROOM + text.size()));
    written(std::copy_n(text.data(), text.size(), at));
    after_key_ = true;
}

void JsonWriter::key_text(std::string_view name) {
    value(name);
    const std::string_view colon = layout_ == JsonLayout::OneLine ? ":" : ": ";
    written(std::copy_n(colon.data(), colon.size(), room(colon.size())));
    after_key_ = true;
}

template <typename T>
void JsonWriter::number(T value) {
    written(write_number(separate(room(SEPARATOR_ROOM + NUMBER_ROOM)), value));
}

void JsonWriter::value(double number) {
    this->number(number);
}

void JsonWriter::value(float number) {
    this->number(number);
}

void JsonWriter::value(int number) {
    char* at = separate(room(SEPARATOR_ROOM + NUMBER_ROOM));
    written(std::to_chars(at, at + NUMBER_ROOM, number).ptr);
}

void JsonWriter::value(bool flag) {
    const std::string_view text = flag ? "true" : "false";
    char* at = separate(room(SEPARATOR_ROOM + text.size()));
    written(std::copy_n(text.data(), text.size(), at));
}

void JsonWriter::value(std::string_view text) {
    // Each character takes six at most, as \u00XX.
    char* at = separate(room(SEPARATOR_ROOM + 2 + 6 * text.size()));
    written(quoted(at, text));
}

char* JsonWriter::quoted(char* at, std::string_view text) const {
    constexpr char HEX[] = "0123456789abcdef";
    *at++ = '"';
    for (const char c : text) {
        if (!JsonKey::needs_escape(c)) {
            *at++ = c;
            continue;
        }
        *at++ = '\\';
        switch (c) {
            case '"':
            case '\\':
                *at++ = c;
                break;
            case '\b':
                *at++ = 'b';
                break;
            case '\f':
                *at++ = 'f';
                break;
            case '\n':
                *at++ = 'n';
                break;
            case '\r':
                *at++ = 'r';
                break;
            case '\t':
                *at++ = 't';
                break;
            default:
                at = std::copy_n("u00", 3, at);
                *at++ = HEX[static_cast<unsigned char>(c) >> 4];
                *at++ = HEX[static_cast<unsigned char>(c) & 0xF];
        }
    }
    *at++ = '"';
    return at;
}

}  // namespace kontur
