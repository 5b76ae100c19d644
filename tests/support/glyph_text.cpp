/*
 * Draws the built font's glyphs one at a time on a blank screen, keeps each as a 5 by 5 grid of
 * set pixels, and looks up the grids cut from a picture among them. The table is built at the
 * first lookup and shared by later calls. Only zero or non-zero counts, so the text's colour
 * doesn't matter.
 */
#include "support/glyph_text.h"

#include <array>
#include <map>

#include "font/glyph_font.h"
#include "support/session.h"

namespace kontur::testing {

namespace {

using CellPattern = std::array<bool, 25>;

CellPattern pattern_at(const std::uint8_t* pixels, int x, int y) {
    CellPattern cell{};
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            cell[row * 5 + column] = pixels[(y + row) * SCREEN_WIDTH + x + column] != 0;
    return cell;
}

const std::map<CellPattern, char>& glyph_patterns() {
    static const std::map<CellPattern, char> patterns = [] {
        std::map<CellPattern, char> found;
        for (int code = GLYPH_FIRST_CODE; code <= GLYPH_LAST_CODE; ++code) {
            ScriptedScreen blank("");
            float pen_x = 0;
            const char text[] = {static_cast<char>(code), '\0'};
            draw_text(blank.screen, built_font(), pen_x, 0, 0, 0, text);
            // If two codes draw the same grid, emplace keeps the first, so the lower code is
            // reported.
            found.emplace(pattern_at(blank.screen.pixels(), 0, 0), static_cast<char>(code));
        }
        return found;
    }();
    return patterns;
}

}  // namespace

std::string read_glyph_text(const std::uint8_t* pixels, int x, int y, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        const CellPattern cell = pattern_at(pixels, x + GLYPH_ADVANCE * i, y);
        // Tested before the lookup, so a font code with an empty glyph can't stand in for the
        // blank.
        if (cell == CellPattern{}) {
            text += ' ';
            continue;
        }
        const auto match = glyph_patterns().find(cell);
        text += match == glyph_patterns().end() ? '#' : match->second;
    }
    return text;
}

}  // namespace kontur::testing
