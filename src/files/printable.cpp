#include "files/printable.h"

#include "text/utf8.h"

namespace kontur {

namespace {

void append_hex(std::string& out, unsigned char byte) {
    constexpr char DIGITS[] = "0123456789ABCDEF";
    out += "\\x";
    out += DIGITS[byte >> 4];
    out += DIGITS[byte & 0xF];
}

// UTF-8 encodes U+0080 to U+009F as C2 80 to C2 9F, so C2 A0, the no-break space, is the first
// such pair that is kept.
bool is_c1_control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) < 0xA0;
}

// The invisible characters that change how the text round them reads: zero
// widths, direction marks, embeddings, overrides and isolates, the
// byte-order mark.
bool is_invisible_format(long code_point) {
    return (code_point >= 0x200B && code_point <= 0x200F) ||
           (code_point >= 0x202A && code_point <= 0x202E) ||
           (code_point >= 0x2066 && code_point <= 0x2069) || code_point == 0xFEFF;
}

// Four digits are enough, as is_invisible_format accepts nothing above 0xFFFF: U+202E is taken
// apart at shifts 12, 8, 4 and 0 into 2, 0, 2, E.
void append_code_point(std::string& out, long code_point) {
    constexpr char DIGITS[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += DIGITS[(code_point >> shift) & 0xF];
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const Utf8Character character = decode_utf8(text.substr(i));
            // Length 0 marks a failed decode. The branch below then consumes a single byte, so a
            // valid character right after a stray byte is still recognised.
            const std::size_t length = character.code_point < 0 ? 0 : character.length;
            const std::string_view sequence = text.substr(i, length);
            if (length > 0 && is_invisible_format(character.code_point)) {
                append_code_point(out, character.code_point);
                i += length;
            } else if (length == 0 || is_c1_control(sequence)) {
                // Escapes one invalid byte, or both bytes of a C1 control: U+0085 becomes
                // \xC2\x85.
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
