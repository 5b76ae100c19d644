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
            const Utf8Character character = decode_utf8(text.substr(i));
            const std::size_t length = character.code_point < 0 ? 0 : character.length;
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
