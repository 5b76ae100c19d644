// The bitmap font of the drawings: 124 glyph images of at most 5 x 5 pixels
// for the codes 33 to 156, loaded once from ALPHAW.WRT, and draw_text, which
// writes a string with it at a pixel position on a 6-pixel pitch.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "font/image_format.h"

namespace kontur {

class Screen;

inline constexpr int GLYPH_FIRST_CODE = 33;
inline constexpr int GLYPH_LAST_CODE = 156;
inline constexpr int GLYPH_SLOT_COUNT = GLYPH_LAST_CODE - GLYPH_FIRST_CODE + 1;  // 124
inline constexpr int GLYPH_SLOT_BYTES = 28;
inline constexpr int GLYPH_TABLE_BYTES = GLYPH_SLOT_COUNT * GLYPH_SLOT_BYTES;  // 3472
inline constexpr int GLYPH_MAX_SIZE = 5;  // pixels across and down
inline constexpr int GLYPH_ADVANCE = 6;
// The file: FDh, segment and offset words, the table's length word, the table.
inline constexpr int GLYPH_FILE_HEADER_BYTES = 7;
inline constexpr std::uint8_t GLYPH_FILE_SIGNATURE = 0xFD;
inline constexpr const char* GLYPH_FILE_NAME = "ALPHAW.WRT";

// The most pixels a slot's image can hold: its bytes after the size words,
// one bit per pixel in each of the four planes.
inline constexpr int GLYPH_IMAGE_PIXELS =
    (GLYPH_SLOT_BYTES - IMAGE_HEADER_BYTES) * 8 / IMAGE_PLANE_COUNT;  // 48

// One slot's image decoded for drawing: one attribute per pixel, row r from
// attributes[r * stride], 0 past the width. Images up to 8 pixels wide (up to
// 6 rows) have a stride of 8, wider ones (up to 3 rows) of 16, so both fit.
// A slot that holds no drawable image (a size of 0, or more pixels announced
// than the slot holds) has width and height 0.
struct GlyphImage {
    int width = 0, height = 0, stride = 0;
    std::array<std::uint8_t, GLYPH_IMAGE_PIXELS> attributes{};
};

struct GlyphFont {
    std::array<std::uint8_t, GLYPH_TABLE_BYTES> table{};
    // Decoded from table by decode_glyph_images.
    std::array<GlyphImage, GLYPH_SLOT_COUNT> images{};
    std::span<const std::uint8_t> slot(int code) const;
    const GlyphImage& image(int code) const { return images[code - GLYPH_FIRST_CODE]; }
};

// A font file that cannot be used. what() names the file and the cause.
class FontLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a font file into font. Nothing but a regular file is opened, so a
// FIFO never blocks. Throws FontLoadError naming the file and the cause:
// "File not found"; "Bad file mode" for what is not a regular file, a first
// byte other than FDh or fewer data bytes than announced; else the system's
// reason, such as "Permission denied". A length above the table's size loads
// only the table.
void load_glyph_font(GlyphFont& font, const std::string& file);

// Where the program takes ALPHAW.WRT from, in this order: the current
// directory, next to the executable, the data folder of the installation the
// executable is in (../share/kontur), the configured installed data folder.
std::vector<std::string> glyph_font_candidates(const std::string& executable_dir);

// The first candidate that is a regular file; else the first at which there is
// anything at all (for load_glyph_font to refuse); else "".
std::string find_glyph_font_file(const std::vector<std::string>& candidates);

// Loads the font from find_glyph_font_file's choice; when nothing is there,
// FontLoadError says "File not found" and names the folders searched.
void load_first_glyph_font(GlyphFont& font, const std::vector<std::string>& candidates);

// The folder of the running program (argv0's folder where the system cannot say).
std::string executable_dir(const char* argv0);

// Writes text (code page 437) with its first glyph's top-left corner at
// (pen_x, pen_y); pen_x advances by 6 per character. underline exactly 1 draws
// a line in attribute 7 under each cell; background_colour > 0 fills each cell
// first. Glyphs combine with the screen by exclusive-or.
void draw_text(Screen& screen, const GlyphFont& font, float& pen_x, float pen_y, float underline,
               float background_colour, std::string_view text);

}  // namespace kontur
