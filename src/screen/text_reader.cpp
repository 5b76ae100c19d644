// Reading the text grid back from the pixels, and code page 437 <-> UTF-8.
#include <algorithm>
#include <map>

#include "screen/cp437.h"
#include "screen/screen.h"
#include "screen/text_font.h"

namespace kontur {

namespace {

// Glyph bitmap -> the code that shows it; printable ASCII wins over look-alikes.
const std::map<TextGlyph, unsigned char>& glyph_codes() {
    static const std::map<TextGlyph, unsigned char> codes = [] {
        std::map<TextGlyph, unsigned char> m;
        for (int code = 32; code < 127; ++code)
            m.emplace(TEXT_FONT[code], code);
        for (int code = 1; code < 256; ++code)
            m.emplace(TEXT_FONT[code], code);
        return m;
    }();
    return codes;
}

struct CellReading {
    int attribute = -1;  // -1: blank or unreadable
    char code = ' ';
    bool readable = true;
};

CellReading read_cell(const std::uint8_t* pixels, int row, int column) {
    const int left = (column - 1) * CELL_WIDTH, top = (row - 1) * CELL_HEIGHT;
    TextGlyph glyph{};
    int attribute = 0;
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        for (int x = 0; x < CELL_WIDTH; ++x) {
            const int value = pixels[(top + y) * SCREEN_WIDTH + left + x];
            if (value == 0)
                continue;
            if (attribute != 0 && value != attribute)
                return {-1, '#', false};
            attribute = value;
            glyph[y] = static_cast<std::uint8_t>(glyph[y] | (0x80 >> x));
        }
    }
    if (attribute == 0)
        return {};
    const auto& codes = glyph_codes();
    const auto found = codes.find(glyph);
    if (found == codes.end())
        return {-1, '#', false};
    return {attribute, static_cast<char>(found->second), true};
}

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

std::string read_text_row(const std::uint8_t* pixels, int row) {
    std::string cp437;
    for (int column = 1; column <= TEXT_COLUMNS; ++column)
        cp437 += read_cell(pixels, row, column).code;
    return cp437_to_utf8(cp437);
}

std::vector<std::string> read_text_grid(const std::uint8_t* pixels) {
    std::vector<std::string> rows;
    for (int row = 1; row <= TEXT_ROWS; ++row)
        rows.push_back(read_text_row(pixels, row));
    return rows;
}

int read_cell_attribute(const std::uint8_t* pixels, int row, int column) {
    return read_cell(pixels, row, column).attribute;
}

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
