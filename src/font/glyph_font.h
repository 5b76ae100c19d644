// The bitmap font of the drawings: 124 glyph images of at most 5 x 5 pixels
// for the codes 33 to 156, loaded once from ALPHAW.WRT, and draw_text, which
// writes a string with it at a pixel position on a 6-pixel pitch.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace kontur {

class Screen;

inline constexpr int GLYPH_FIRST_CODE = 33;
inline constexpr int GLYPH_LAST_CODE = 156;
inline constexpr int GLYPH_SLOT_COUNT = GLYPH_LAST_CODE - GLYPH_FIRST_CODE + 1;  // 124
inline constexpr int GLYPH_SLOT_BYTES = 28;
inline constexpr int GLYPH_TABLE_BYTES = GLYPH_SLOT_COUNT * GLYPH_SLOT_BYTES;  // 3472
inline constexpr int GLYPH_MAX_SIZE = 5;     // pixels across and down
inline constexpr int GLYPH_PLANE_COUNT = 4;  // bit planes of a glyph row, one byte each
inline constexpr int GLYPH_ADVANCE = 6;
// The file: FDh, segment and offset words, the table's length word, the table.
inline constexpr int GLYPH_FILE_HEADER_BYTES = 7;
inline constexpr std::uint8_t GLYPH_FILE_SIGNATURE = 0xFD;
inline constexpr const char* GLYPH_FILE_NAME = "ALPHAW.WRT";

struct GlyphFont {
    std::array<std::uint8_t, GLYPH_TABLE_BYTES> table{};
    std::span<const std::uint8_t> slot(int code) const;
};

// A font file that cannot be used. what() names the file and the cause.
class FontLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a font file into font. A missing or unreadable file, a first byte
// other than FDh or fewer data bytes than announced throw FontLoadError
// ("Bad file mode" for the latter two). A length above the table's size loads
// only the table.
void load_glyph_font(GlyphFont& font, const std::filesystem::path& file);

// Where the program takes ALPHAW.WRT from: the current directory, else next to
// the executable, else the data folder of the installation the executable is in
// (../share/kontur), else the configured installed data folder. Returns the first that
// exists, or the current-directory name when none does.
std::filesystem::path find_glyph_font_file(const std::filesystem::path& executable_dir);
// The places find_glyph_font_file tries, in its order.
std::vector<std::filesystem::path> glyph_font_candidates(
    const std::filesystem::path& executable_dir);

// The folder of the running program (argv0 is the fallback where the system
// cannot say).
std::filesystem::path executable_dir(const char* argv0);

// Writes text (code page 437) with its first glyph's top-left corner at
// (pen_x, pen_y); pen_x advances by 6 per character. underline exactly 1 draws
// a line in attribute 7 under each cell; background_colour > 0 fills each cell
// first. Glyphs combine with the screen by exclusive-or.
void draw_text(Screen& screen, const GlyphFont& font, float& pen_x, const float& pen_y,
               const float& underline, const float& background_colour, std::string_view text);

}  // namespace kontur
