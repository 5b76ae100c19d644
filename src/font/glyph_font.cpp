#include "font/glyph_font.h"

#include <fstream>
#include <system_error>

#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

namespace {

FontLoadError font_error(const std::filesystem::path& file, const std::string& cause) {
    return FontLoadError(file.string() + ": " + cause);
}

bool glyph_fits(const std::span<const std::uint8_t> slot, int x, int y) {
    const int width = slot[0] | (slot[1] << 8);
    const int height = slot[2] | (slot[3] << 8);
    if (width == 0 || height == 0)
        return false;  // an empty slot draws nothing
    // A slot whose size fields announce more pixels than its 28 bytes hold is no image.
    const int bytes_needed = 4 + 4 * ((width + 7) / 8) * height;
    if (bytes_needed > static_cast<int>(slot.size()))
        return false;
    return x >= 0 && y >= 0 && x <= SCREEN_WIDTH - width && y <= SCREEN_HEIGHT - height;
}

}  // namespace

std::span<const std::uint8_t> GlyphFont::slot(int code) const {
    return std::span<const std::uint8_t>(table).subspan(
        (code - GLYPH_FIRST_CODE) * GLYPH_SLOT_BYTES, GLYPH_SLOT_BYTES);
}

void load_glyph_font(GlyphFont& font, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        const bool exists = std::filesystem::exists(file, ec);
        throw font_error(file, exists ? "Permission denied" : "File not found");
    }
    std::uint8_t header[GLYPH_FILE_HEADER_BYTES] = {};
    in.read(reinterpret_cast<char*>(header), GLYPH_FILE_HEADER_BYTES);
    if (in.gcount() != GLYPH_FILE_HEADER_BYTES || header[0] != GLYPH_FILE_SIGNATURE)
        throw font_error(file, "Bad file mode");
    const int announced = header[5] | (header[6] << 8);
    // Bytes beyond the table's size have no place in it and are not read.
    const int wanted = std::min(announced, GLYPH_TABLE_BYTES);
    GlyphFont loaded;
    in.read(reinterpret_cast<char*>(loaded.table.data()), wanted);
    if (in.gcount() != wanted)
        throw font_error(file, "Bad file mode");
    font = loaded;
}

std::vector<std::filesystem::path> glyph_font_candidates(
    const std::filesystem::path& executable_dir) {
    return {
        std::filesystem::path(GLYPH_FILE_NAME),
        executable_dir / GLYPH_FILE_NAME,
        // An installed program finds its data folder beside its bin folder, whatever the prefix.
        executable_dir.parent_path() / "share" / "kontur" / GLYPH_FILE_NAME,
#ifdef KONTUR_DATA_DIR
        std::filesystem::path(KONTUR_DATA_DIR) / GLYPH_FILE_NAME,
#endif
    };
}

std::filesystem::path find_glyph_font_file(const std::filesystem::path& executable_dir) {
    std::error_code ec;
    const auto candidates = glyph_font_candidates(executable_dir);
    for (const auto& candidate : candidates)
        if (!candidate.empty() && std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    return candidates[0];
}

std::filesystem::path executable_dir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

void draw_text(Screen& screen, const GlyphFont& font, float& pen_x, const float& pen_y,
               const float& underline, const float& background_colour, std::string_view text) {
    const double y = pen_y;
    for (char ch : text) {
        const int code = static_cast<unsigned char>(ch);
        const double x = pen_x;
        if (background_colour > 0)
            screen.fill_box(x - 1, y, x + 7, y + 5, round_to_int(background_colour));
        if (code >= GLYPH_FIRST_CODE && code <= GLYPH_LAST_CODE) {
            const auto slot = font.slot(code);
            // A glyph that would not lie wholly on the screen is left out.
            if (glyph_fits(slot, round_to_int(x), round_to_int(y)))
                screen.put_image(x, y, slot);
        }
        pen_x = static_cast<float>(x + GLYPH_ADVANCE);
        if (underline == 1)
            screen.draw_line(x - 1, y + 6, x + 7, y + 6, LIGHT_GREY);
    }
}

}  // namespace kontur
