#include "text/cp437.h"

#include "text/utf8.h"

namespace kontur {

std::string cp437_to_utf8(std::string_view cp437) {
    std::string out;
    for (char c : cp437) {
        const auto code = static_cast<unsigned char>(c);
        // The codes below 32 are control codes in a text, not the pictures
        // the table gives them: they are written as blanks.
        append_utf8(out, code < 32 ? U' ' : CP437_TO_UNICODE[code]);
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
        const Utf8Character character = decode_utf8(utf8.substr(i));
        i += character.length;
        if (character.code_point < 0)
            continue;
        const int code = cp437_code_of(static_cast<char32_t>(character.code_point));
        if (code >= 0)
            out.push_back(static_cast<char>(code));
    }
    return out;
}

}  // namespace kontur
