/*
 * Normalises JSON texts so that tests can compare them as strings. Both functions pass a handler
 * to one scanner, which copies strings untouched and hands over only what stands outside them.
 * Nothing is validated.
 */
#include "support/json_text.h"

#include <charconv>
#include <cstdlib>

namespace kontur::testing {

namespace {

// Calls token(text, at) at each character outside the strings and copies
// the strings themselves, escapes included.
template <typename OutsideStrings>
std::string rewritten(std::string_view json, OutsideStrings outside) {
    std::string out;
    bool in_string = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (in_string) {
            out += c;
            // The escaped character is copied along with its backslash, so the quote in \" doesn't
            // end the string.
            if (c == '\\' && i + 1 < json.size())
                out += json[++i];
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            out += c;
            in_string = true;
        } else {
            // The handler returns the index of the last character it used, and the loop's ++i
            // steps past it.
            i = outside(out, json, i);
        }
    }
    return out;
}

bool starts_number(char c) {
    return c == '-' || (c >= '0' && c <= '9');
}

bool in_number(char c) {
    return starts_number(c) || c == '.' || c == 'e' || c == 'E' || c == '+';
}

}  // namespace

std::string one_line_json(std::string_view json) {
    return rewritten(json, [](std::string& out, std::string_view text, std::size_t i) {
        if (text[i] != ' ' && text[i] != '\n')
            out += text[i];
        return i;
    });
}

std::string numbers_as_read(std::string_view json) {
    return rewritten(json, [](std::string& out, std::string_view text, std::size_t i) {
        if (!starts_number(text[i])) {
            out += text[i];
            return i;
        }
        std::size_t end = i;
        while (end < text.size() && in_number(text[end]))
            ++end;
        // strtod needs a terminated string, which a string_view doesn't promise, hence the copy.
        // "1.50" reads as 1.5 and is written back as "1.5".
        const double value = std::strtod(std::string(text.substr(i, end - i)).c_str(), nullptr);
        char buffer[32];
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        return end - 1;
    });
}

}  // namespace kontur::testing
