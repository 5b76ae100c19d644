/*
 * Appends group code and value pairs to one growing string, each as a code line followed by a
 * value line, in the order of the calls. A put first looks its code up in a table built at compile
 * time and throws on a mismatch before anything is appended, so a refused call leaves the text as
 * it was. The code, not the C++ type of the argument, decides whether a number is written as a
 * real or a whole one.
 */
#include "export/dxf_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "text/number_chars.h"
#include "text/utf8.h"

namespace kontur {

namespace {

enum class ValueKind { Text, Real, Whole, Handle };

struct CodeRange {
    int first, last;
    ValueKind kind;
};

// The group code ranges of the DXF reference that this writer uses.
constexpr CodeRange CODE_KINDS[] = {
    {0, 4, ValueKind::Text},       {5, 5, ValueKind::Handle},    {6, 9, ValueKind::Text},
    {10, 59, ValueKind::Real},     {60, 99, ValueKind::Whole},   {100, 102, ValueKind::Text},
    {105, 105, ValueKind::Handle}, {110, 149, ValueKind::Real},  {170, 179, ValueKind::Whole},
    {210, 239, ValueKind::Real},   {270, 299, ValueKind::Whole}, {300, 309, ValueKind::Text},
    {320, 369, ValueKind::Handle}, {370, 389, ValueKind::Whole}, {390, 399, ValueKind::Handle},
    {999, 1009, ValueKind::Text},
};

// The ranges spread out by code, for a lookup per group.
constexpr int CODE_LIMIT = 1010;
// Codes in no range, such as 103, stay empty and are refused later. A range ending at or above
// CODE_LIMIT would index past the array, which fails the build as this runs at compile time.
constexpr std::array<std::optional<ValueKind>, CODE_LIMIT> KIND_BY_CODE = [] {
    std::array<std::optional<ValueKind>, CODE_LIMIT> kinds{};
    for (const CodeRange& range : CODE_KINDS)
        for (int code = range.first; code <= range.last; ++code)
            kinds[static_cast<std::size_t>(code)] = range.kind;
    return kinds;
}();

// What the caller's overload of put received. Number covers both Real and Whole, since both arrive
// as a double.
enum class GivenValue { Text, Number, Handle };

// The kind of the code's values, checked against the kind of value given.
ValueKind kind_of(int code, GivenValue given) {
    const std::optional<ValueKind> kind = code >= 0 && code < CODE_LIMIT
                                              ? KIND_BY_CODE[static_cast<std::size_t>(code)]
                                              : std::nullopt;
    if (!kind)
        throw std::logic_error("DXF group code " + std::to_string(code) + " has no value kind");
    // For example, a number fits code 40 (Real) and code 70 (Whole), but not code 5, which takes
    // only a handle.
    const bool fits = given == GivenValue::Text ? *kind == ValueKind::Text
                      : given == GivenValue::Handle
                          ? *kind == ValueKind::Handle
                          : *kind == ValueKind::Real || *kind == ValueKind::Whole;
    if (!fits)
        throw std::logic_error("DXF group code " + std::to_string(code) + " takes another value");
    return *kind;
}

// The cast drops any fraction, so 2.9 gives 2, and the number must lie in the range of long long.
// The buffer holds any such value in base 10 or 16.
void append_whole(std::string& out, double number, int base) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(number), base);
    // to_chars gives lower-case digits: 255 comes out as ff and becomes FF here.
    if (base == 16)
        for (char* c = buffer; c != result.ptr; ++c)
            if (*c >= 'a')
                *c = static_cast<char>(*c - 'a' + 'A');
    out.append(buffer, result.ptr);
}

// The code lines of the codes below 1000, right-aligned in three columns,
// each with its newline; a larger code needs no padding.
constexpr int PADDED_CODES = 1000;
constexpr int CODE_LINE = 4;
constexpr std::array<std::array<char, CODE_LINE>, PADDED_CODES> CODE_LINES = [] {
    std::array<std::array<char, CODE_LINE>, PADDED_CODES> lines{};
    for (int code = 0; code < PADDED_CODES; ++code) {
        std::array<char, CODE_LINE>& t = lines[static_cast<std::size_t>(code)];
        t[0] = code < 100 ? ' ' : static_cast<char>('0' + code / 100);
        // Blank only below 10, so the inner zero of 105 is kept.
        t[1] = code < 10 ? ' ' : static_cast<char>('0' + code / 10 % 10);
        t[2] = static_cast<char>('0' + code % 10);
        t[3] = '\n';
    }
    return lines;
}();

void append_real(std::string& out, double value) {
    if (value == 0 || !std::isfinite(value)) {
        out += "0.0";  // also -0.0; no geometry of ours is infinite
        return;
    }
    const std::string text = shortest_plain_text(value);
    out += text;
    // A whole value such as 420 gets its point here and becomes 420.0.
    if (text.find('.') == std::string::npos)
        out += ".0";
}

}  // namespace

std::string dxf_unicode_text(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        // Each pass drops c.length bytes, so the loop relies on a length of at least 1.
        const Utf8Character c = decode_utf8(utf8);
        if (c.code_point >= 0x80) {
            char escape[24];
            // At least four digits, padded with zeros: ü becomes \U+00FC.
            std::snprintf(escape, sizeof escape, "\\U+%04lX", c.code_point);
            out += escape;
        } else {
            out += utf8.substr(0, c.length);
        }
        utf8.remove_prefix(c.length);
    }
    return out;
}

void DxfWriter::put_code(int code) {
    if (code >= 0 && code < PADDED_CODES) {
        text_.append(CODE_LINES[static_cast<std::size_t>(code)].data(), CODE_LINE);
        return;
    }
    append_whole(text_, code, 10);
    text_ += '\n';
}

// The value goes out unchanged, so it must hold no line break: a reader would take what follows as
// the next group code. An empty value still gets its own line.
void DxfWriter::put(int code, std::string_view value) {
    kind_of(code, GivenValue::Text);
    put_code(code);
    text_ += value;
    text_ += '\n';
}

void DxfWriter::put(int code, double number) {
    const ValueKind kind = kind_of(code, GivenValue::Number);
    put_code(code);
    if (kind == ValueKind::Real)
        append_real(text_, number);
    else
        append_whole(text_, number, 10);
    text_ += '\n';
}

void DxfWriter::put(int code, DxfHandle handle) {
    kind_of(code, GivenValue::Handle);
    put_code(code);
    append_whole(text_, handle.value, 16);
    text_ += '\n';
}

// Code 11 writes 11, 21 and 31. Each passes the check in put, so all three codes must take
// numbers.
void DxfWriter::point(int code, ExactPoint p) {
    put(code, p.x);
    put(code + 10, p.y);
    put(code + 20, 0.0);
}

}  // namespace kontur
