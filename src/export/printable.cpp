/*
 * Turns arbitrary bytes into text free of raw control characters: valid UTF-8 passes through,
 * while controls, backslashes and malformed bytes come out as escapes. The main loop settles ASCII
 * in a switch and, from 0x80 on, asks utf8_length about the sequence at the current index. A
 * malformed byte is escaped alone and scanning resumes at the next byte, so good characters after
 * it survive.
 */
#include "export/printable.h"

#include <cstdint>

namespace kontur {

namespace {

void append_hex(std::string& out, unsigned char byte) {
    constexpr char DIGITS[] = "0123456789ABCDEF";
    out += "\\x";
    out += DIGITS[byte >> 4];
    out += DIGITS[byte & 0xF];
}

// The length of the valid UTF-8 sequence at text[i], 0 when there is none.
std::size_t utf8_length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // 0x80 to 0xBF are continuation bytes and C0 and C1 could only start overlong forms, so none
    // of them is a lead; from F5 on the code would exceed 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // A longer form than needed is refused: E0 80 AF has length 3 but decodes to 0x2F, below
    // 0x800.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF)
        return 0;
    return length;
}

// U+0080 to U+009F are encoded as C2 80 to C2 9F; a terminal may obey them as controls.
bool is_c1_control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) < 0xA0;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8_length(text, i);
            const std::string_view sequence = text.substr(i, length);
            if (length == 0 || is_c1_control(sequence)) {
                for (std::size_t k = 0; k < (length == 0 ? 1 : length); ++k)
                    append_hex(out, static_cast<unsigned char>(text[i + k]));
                i += length == 0 ? 1 : length;
            } else {
                out += sequence;
                i += length;
            }
            continue;
        }
        ++i;
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            // Doubled, so that a backslash and an n in the text stay distinct from an escaped line
            // end.
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    append_hex(out, c);
                else
                    out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace kontur
