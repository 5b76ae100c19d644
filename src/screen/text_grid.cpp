// The text grid over the picture: characters of the text font written into
// whole cells at the cursor, and the line editor that reads one entry.
#include <algorithm>
#include <string>

#include "screen/keys.h"
#include "screen/raster_rules.h"
#include "screen/screen.h"
#include "screen/text_font.h"
#include "text/blanks.h"

namespace kontur {

using raster::valid_attribute;

// --- Text grid -------------------------------------------------------------

void Screen::set_text_colour(int attribute) {
    text_colour_ = valid_attribute(attribute);
}

void Screen::locate(int row, int column) {
    // Checked before either field changes, so a refused position leaves the cursor where it was.
    // Column 81 is refused here, although writing can reach it.
    if (row < 1 || row > TEXT_ROWS || column < 1 || column > TEXT_COLUMNS)
        throw ScreenFault("cursor position out of range");
    row_ = row;
    column_ = column;
}

// Writes all 128 pixels of the cell, those outside the glyph as 0, so any picture under it is
// replaced; the cursor is left to the caller. Row 2, column 3 starts at pixel (16, 16).
void Screen::draw_cell(int row, int column, unsigned char code, int attribute) {
    changed();
    const TextGlyph& glyph = TEXT_FONT[code];
    const int left = (column - 1) * CELL_WIDTH;
    const int top = (row - 1) * CELL_HEIGHT;
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        std::uint8_t* line = &pixels_[(top + y) * SCREEN_WIDTH + left];
        for (int x = 0; x < CELL_WIDTH; ++x)
            line[x] = (glyph[y] & (0x80 >> x)) ? static_cast<std::uint8_t>(attribute) : 0;
    }
}

void Screen::scroll_up() {
    changed();
    const int band = CELL_HEIGHT * SCREEN_WIDTH;
    // The ranges overlap, which std::copy allows because the destination begins before the source.
    // Drawn pixels move up together with the text.
    std::copy(pixels_.begin() + band, pixels_.end(), pixels_.begin());
    std::fill(pixels_.end() - band, pixels_.end(), 0);
}

void Screen::line_end() {
    column_ = 1;
    if (row_ < TEXT_ROWS)
        ++row_;
    else
        scroll_up();
}

void Screen::write_char(unsigned char code) {
    // Wrapping waits for the next character: 80 characters from column 1 with end_line move down
    // one row, not two, and filling row 30 does not scroll by itself.
    if (column_ > TEXT_COLUMNS)
        line_end();  // wrap: the previous character filled column 80
    draw_cell(row_, column_, code, text_colour_);
    ++column_;
}

void Screen::print_text(std::string_view text, bool end_line) {
    for (char c : text)
        write_char(static_cast<unsigned char>(c));
    if (end_line)
        line_end();
}

void Screen::print_spaces(int count) {
    for (int i = 0; i < count; ++i)
        write_char(' ');
}

std::string Screen::read_field() {
    std::string typed;
    for (;;) {
        std::string key = poll_key();
        if (key.empty())
            continue;
        if (key == KEY_ENTER)
            break;
        if (key == KEY_BACKSPACE) {
            if (typed.empty())
                continue;
            typed.pop_back();
            // After a character in column 80 the cursor stands at 81, so this steps back to 80 and
            // the blank lands on that character.
            column_ = std::min(column_, TEXT_COLUMNS + 1) - 1;
            draw_cell(row_, column_, ' ', text_colour_);
            continue;
        }
        if (key.size() != 1)
            continue;  // keys without a character
        // Unsigned, so that codes 128 to 255 cannot turn negative and be dropped by the test
        // below.
        const unsigned char code = static_cast<unsigned char>(key[0]);
        if (code < 32 || code == 127)
            continue;
        if (column_ > TEXT_COLUMNS)
            continue;  // typing stops at the last column
        typed.push_back(key[0]);
        draw_cell(row_, column_, code, text_colour_);
        ++column_;
    }
    line_end();
    // Returned as a copy, since the trimmed view points into the local typed.
    return std::string(trim_blanks(typed));
}

}  // namespace kontur
