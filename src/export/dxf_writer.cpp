#include "export/dxf_writer.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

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

ValueKind kind_of(int code) {
    for (const CodeRange& range : CODE_KINDS)
        if (code >= range.first && code <= range.last)
            return range.kind;
    throw std::logic_error("DXF group code " + std::to_string(code) + " has no value kind");
}

void check_kind(int code, bool number) {
    if ((kind_of(code) != ValueKind::Text) != number)
        throw std::logic_error("DXF group code " + std::to_string(code) + " takes another value");
}

void append_whole(std::string& out, double number, int base) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(number), base);
    for (char* c = buffer; c != result.ptr; ++c)
        out += base == 16 && *c >= 'a' ? static_cast<char>(*c - 'a' + 'A') : *c;
}

}  // namespace

std::string dxf_real_text(double value) {
    if (value == 0 || !std::isfinite(value))
        return "0.0";  // also -0.0; no geometry of ours is infinite
    char buffer[400];  // the longest fixed form of a double
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

void DxfWriter::put_code(int code) {
    if (code < 10)
        text_ += "  ";
    else if (code < 100)
        text_ += ' ';
    append_whole(text_, code, 10);
    text_ += '\n';
}

void DxfWriter::put(int code, std::string_view value) {
    check_kind(code, false);
    put_code(code);
    text_ += value;
    text_ += '\n';
}

void DxfWriter::put(int code, double number) {
    check_kind(code, true);
    put_code(code);
    switch (kind_of(code)) {
        case ValueKind::Real:
            text_ += dxf_real_text(number);
            break;
        case ValueKind::Handle:
            append_whole(text_, number, 16);
            break;
        default:
            append_whole(text_, number, 10);
    }
    text_ += '\n';
}

void DxfWriter::point(int code, ExactPoint p) {
    put(code, p.x);
    put(code + 10, p.y);
    put(code + 20, 0.0);
}

}  // namespace kontur
