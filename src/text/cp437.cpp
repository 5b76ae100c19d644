#include "text/cp437.h"

namespace kontur {

namespace {

void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

}  // namespace

std::string cp437_to_utf8(std::string_view cp437) {
    std::string out;
    for (char c : cp437) {
        const auto code = static_cast<unsigned char>(c);
        // Control codes and blanks read back as themselves where they are plain text.
        const char32_t u =
            (code < 32 || code == 0xFF) ? (code == 0xFF ? 0xA0 : ' ') : CP437_TO_UNICODE[code];
        append_utf8(out, code == 0 ? U' ' : u);
    }
    return out;
}

int cp437_code_of(char32_t code_point) {
    if (code_point >= 32 && code_point < 127)
        return static_cast<int>(code_point);
    if (code_point == 0x03B2)
        return 0xE1;  // Greek beta looks like sharp s
    for (int code = 1; code < 256; ++code)
        if (CP437_TO_UNICODE[code] == code_point)
            return code;
    if (code_point < 32)
        return static_cast<int>(code_point);
    return -1;
}

std::string utf8_to_cp437(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 1;
        if (i + length > utf8.size())
            break;
        char32_t u = length == 1 ? lead : lead & (0x3F >> (length - 1));
        bool valid = length > 1 || lead < 0x80;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            u = (u << 6) | (next & 0x3F);
        }
        i += length;
        if (!valid)
            continue;
        const int code = cp437_code_of(u);
        if (code >= 0)
            out.push_back(static_cast<char>(code));
    }
    return out;
}

}  // namespace kontur
