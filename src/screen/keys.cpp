/*
 * Turns a key name into its key string by trying the control keys, then the scan code table, and
 * last a single code page 437 character.
 */
#include "screen/keys.h"

#include <array>
#include <utility>

#include "screen/screen.h"
#include "text/cp437.h"

namespace kontur {

std::string scan_code_key(unsigned char scan_code) {
    // The zero byte needs the count-and-character constructor, since a "\0" literal would give an
    // empty string. Up becomes the two bytes 0x00 0x48.
    return std::string(1, '\0') + static_cast<char>(scan_code);
}

std::string key_from_name(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, unsigned char>, 22> SCAN_CODES = {{
        {"Up", 0x48},  {"Down", 0x50},   {"Left", 0x4B},     {"Right", 0x4D},  {"Home", 0x47},
        {"End", 0x4F}, {"PageUp", 0x49}, {"PageDown", 0x51}, {"Insert", 0x52}, {"Delete", 0x53},
        {"F1", 0x3B},  {"F2", 0x3C},     {"F3", 0x3D},       {"F4", 0x3E},     {"F5", 0x3F},
        {"F6", 0x40},  {"F7", 0x41},     {"F8", 0x42},       {"F9", 0x43},     {"F10", 0x44},
        {"F11", 0x85}, {"F12", 0x86},
    }};
    if (name == "Enter")
        return KEY_ENTER;
    if (name == "Backspace")
        return KEY_BACKSPACE;
    if (name == "Escape")
        return KEY_ESCAPE;
    if (name == "Tab")
        return KEY_TAB;
    if (name == "Space")
        return " ";
    for (const auto& [key_name, code] : SCAN_CODES)
        if (name == key_name)
            return scan_code_key(code);
    const std::string cp437 = utf8_to_cp437(name);
    // The text must convert back to the same name, so a character that came out as a different one
    // is not taken for a key.
    if (cp437.size() == 1 && cp437_to_utf8(cp437) == name)
        return cp437;
    return "";
}

}  // namespace kontur
