// Reading the text grid back from the pixels.
#include <algorithm>
#include <map>

#include "screen/screen.h"
#include "screen/text_font.h"
#include "text/cp437.h"

namespace kontur {

namespace {

// Glyph bitmap -> the code that shows it; printable ASCII wins over look-alikes.
const std::map<TextGlyph, unsigned char>& glyph_codes() {
    static const std::map<TextGlyph, unsigned char> codes = [] {
        std::map<TextGlyph, unsigned char> m;
        // emplace leaves an existing entry alone, so the first code stored for a bitmap stays and
        // the second loop adds only bitmaps not yet present.
        for (int code = 32; code < 127; ++code)
            m.emplace(TEXT_FONT[code], code);
        for (int code = 1; code < 256; ++code)
            m.emplace(TEXT_FONT[code], code);
        return m;
    }();
    return codes;
}

// The character a cell shows: a blank, the one glyph it holds, or '#'.
char read_cell(const std::uint8_t* pixels, int row, int column) {
    const int left = (column - 1) * CELL_WIDTH, top = (row - 1) * CELL_HEIGHT;
    TextGlyph glyph{};
    int attribute = 0;
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        for (int x = 0; x < CELL_WIDTH; ++x) {
            const int value = pixels[(top + y) * SCREEN_WIDTH + left + x];
            if (value == 0)
                continue;
            // Two different non-zero attributes cannot come from one character, which draw_cell
            // writes in a single attribute over 0.
            if (attribute != 0 && value != attribute)
                return '#';
            attribute = value;
            // Rebuilds the row byte as the font stores it: x = 3 sets 0x80 >> 3 = 0x10.
            glyph[y] = static_cast<std::uint8_t>(glyph[y] | (0x80 >> x));
        }
    }
    // Decided before the lookup, so an all-zero bitmap never depends on which code with an empty
    // glyph the map holds.
    if (attribute == 0)
        return ' ';
    const auto& codes = glyph_codes();
    const auto found = codes.find(glyph);
    return found == codes.end() ? '#' : static_cast<char>(found->second);
}

}  // namespace

std::string read_text_row(const std::uint8_t* pixels, int row) {
    std::string cp437;
    // Gathers one code page byte per cell and converts the whole row at the end, so the result can
    // be longer than 80 bytes.
    for (int column = 1; column <= TEXT_COLUMNS; ++column)
        cp437 += read_cell(pixels, row, column);
    return cp437_to_utf8(cp437);
}

std::vector<std::string> read_text_grid(const std::uint8_t* pixels) {
    std::vector<std::string> rows;
    for (int row = 1; row <= TEXT_ROWS; ++row)
        rows.push_back(read_text_row(pixels, row));
    return rows;
}

}  // namespace kontur
