/*
 * Finds the glyph file, loads it and draws text with it. load_first_glyph_font picks one path from
 * the candidates and hands it to load_glyph_font, which reads the table and decodes every slot
 * into an image. draw_text uses only these images, never the table, so decoding has to come before
 * drawing. A failed load throws a FontLoadError whose message starts with a file name.
 */
#include "font/glyph_font.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "font/detail/glyph_font.h"
#include "font/image_format.h"
#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

namespace {

FontLoadError font_error(const std::string& file, const std::string& cause) {
    return FontLoadError(file + ": " + cause);
}

// "a/b/c" -> "a/b", "/c" -> "/", "c" -> "".
std::string parent_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Whether anything at all is at path (a broken name is nothing).
bool something_at(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

bool regular_file_at(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

GlyphImage decode_slot(std::span<const std::uint8_t> slot) {
    const ImageSize size = image_size(slot);
    GlyphImage image;
    if (size.width == 0 || size.height == 0)
        return image;  // an empty slot draws nothing
    // A slot whose size fields announce more pixels than its 28 bytes hold is no image.
    if (image_bytes(size) > slot.size())
        return image;
    image.width = size.width;
    image.height = size.height;
    // Each row takes one XOR_WORD of attributes, or two when the glyph is wider than one. The
    // pixel at row r, column c is at r * stride + c, and draw_text passes the same stride on to
    // xor_block.
    image.stride = size.width <= Screen::XOR_WORD ? Screen::XOR_WORD : 2 * Screen::XOR_WORD;
    for (int row = 0; row < size.height; ++row)
        for (int column = 0; column < size.width; ++column)
            image.attributes[static_cast<std::size_t>(row * image.stride + column)] =
                static_cast<std::uint8_t>(image_attribute(slot, size, row, column));
    return image;
}

// The right and lower limits are subtracted from the screen size rather than added to x and y, so
// a very large position cannot overflow. An image that just touches the edge still fits.
bool glyph_fits(const GlyphImage& image, int x, int y) {
    return image.width > 0 && x >= 0 && y >= 0 && x <= SCREEN_WIDTH - image.width &&
           y <= SCREEN_HEIGHT - image.height;
}

}  // namespace

// The code must lie between GLYPH_FIRST_CODE and GLYPH_LAST_CODE, as nothing here checks it. The
// first code's slot starts at byte 0, the next one's at GLYPH_SLOT_BYTES.
std::span<const std::uint8_t> GlyphFont::slot(int code) const {
    return std::span<const std::uint8_t>(table).subspan(
        (code - GLYPH_FIRST_CODE) * GLYPH_SLOT_BYTES, GLYPH_SLOT_BYTES);
}

void decode_glyph_images(GlyphFont& font) {
    for (int code = GLYPH_FIRST_CODE; code <= GLYPH_LAST_CODE; ++code)
        font.images[code - GLYPH_FIRST_CODE] = decode_slot(font.slot(code));
}

void load_glyph_font(GlyphFont& font, const std::string& file) {
    // Only a regular file is opened: a FIFO or a device could block the open
    // or the reads for ever.
    struct stat info {};
    if (stat(file.c_str(), &info) != 0)
        throw font_error(
            file, errno == ENOENT || errno == ENOTDIR ? "File not found" : std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw font_error(file, "Bad file mode");
    // The file is closed on every way out, also when an error is thrown below. After a failed
    // fopen the pointer is null and fclose is not called.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                       &std::fclose);
    if (!in)
        throw font_error(file, std::strerror(errno));
    std::uint8_t header[GLYPH_FILE_HEADER_BYTES] = {};
    if (std::fread(header, 1, GLYPH_FILE_HEADER_BYTES, in.get()) != GLYPH_FILE_HEADER_BYTES ||
        header[0] != GLYPH_FILE_SIGNATURE)
        throw font_error(file, "Bad file mode");
    // The size is stored low byte first: bytes 0x34, 0x12 give 0x34 | 0x1200 = 0x1234.
    const int announced = header[5] | (header[6] << 8);
    // Bytes beyond the table's size have no place in it and are not read.
    const auto wanted = static_cast<std::size_t>(std::min(announced, GLYPH_TABLE_BYTES));
    // Reading and decoding work on a local font, so a file that ends too early leaves the caller's
    // font unchanged. When fewer bytes are announced than the table holds, only its front is
    // filled.
    GlyphFont loaded;
    if (std::fread(loaded.table.data(), 1, wanted, in.get()) != wanted)
        throw font_error(file, "Bad file mode");
    decode_glyph_images(loaded);
    font = loaded;
}

// The order is the order of preference, starting with the bare name in the working directory. For
// an executable in "/opt/k/bin" the third entry lies in "/opt/k/share/kontur".
std::vector<std::string> glyph_font_candidates(const std::string& executable_dir) {
    return {
        GLYPH_FILE_NAME,
        joined(executable_dir, GLYPH_FILE_NAME),
        // An installed program finds its data folder beside its bin folder, whatever the prefix.
        joined(joined(joined(parent_of(executable_dir), "share"), "kontur"), GLYPH_FILE_NAME),
#ifdef KONTUR_DATA_DIR
        joined(KONTUR_DATA_DIR, GLYPH_FILE_NAME),
#endif
    };
}

// A regular file anywhere in the list wins over a folder or device earlier in it. Only without one
// is the first existing name returned, so that load_glyph_font reports what is wrong with it
// instead of "File not found". An empty result means that nothing exists at any candidate.
std::string find_glyph_font_file(const std::vector<std::string>& candidates) {
    for (const std::string& candidate : candidates)
        if (regular_file_at(candidate))
            return candidate;
    for (const std::string& candidate : candidates)
        if (something_at(candidate))
            return candidate;
    return "";
}

void load_first_glyph_font(GlyphFont& font, const std::vector<std::string>& candidates) {
    const std::string file = find_glyph_font_file(candidates);
    if (!file.empty()) {
        load_glyph_font(font, file);
        return;
    }
    // A candidate without a folder part is listed as ".", so the message shows that the working
    // directory was searched too.
    std::string folders;
    for (const std::string& candidate : candidates) {
        const std::string folder = parent_of(candidate);
        folders += (folders.empty() ? "" : ", ") + (folder.empty() ? "." : folder);
    }
    throw font_error(candidates.empty() ? GLYPH_FILE_NAME : candidates.front(),
                     "File not found; searched " + folders);
}

std::string executable_dir(const char* argv0) {
    char self[PATH_MAX];
    // The link gives the running program's real path even when argv0 is a bare name found through
    // PATH. readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0)
        return parent_of(std::string(self, static_cast<std::size_t>(length)));
    const std::string folder = parent_of(argv0 != nullptr ? argv0 : "");
    return folder.empty() ? "." : folder;
}

// Moves pen_x on by GLYPH_ADVANCE for each byte, also when no glyph is drawn, so a following call
// can continue from there. A character of several bytes takes several positions.
void draw_text(Screen& screen, const GlyphFont& font, float& pen_x, float pen_y, float underline,
               float background_colour, std::string_view text) {
    const double y = pen_y;
    for (char ch : text) {
        // Where char is signed, codes from 128 up would be negative without this cast and fail the
        // range test below.
        const int code = static_cast<unsigned char>(ch);
        const double x = pen_x;
        // The box has to be filled before the glyph, which is XORed onto what is already there;
        // filled afterwards it would cover the glyph. With the pen at 10 it spans 9 to 17.
        if (background_colour > 0)
            screen.fill_box(x - 1, y, x + 7, y + 5, round_to_int(background_colour));
        if (code >= GLYPH_FIRST_CODE && code <= GLYPH_LAST_CODE) {
            const GlyphImage& image = font.image(code);
            const int left = round_to_int(x), top = round_to_int(y);
            // A glyph that would not lie wholly on the screen is left out.
            if (glyph_fits(image, left, top))
                screen.xor_block(left, top, image.width, image.height, image.attributes.data(),
                                 image.stride);
        }
        pen_x = static_cast<float>(x + GLYPH_ADVANCE);
        // Uses x from before the pen moved, so the line has the same left and right ends as this
        // character's background box.
        if (underline == 1)
            screen.draw_line(x - 1, y + 6, x + 7, y + 6, LIGHT_GREY);
    }
}

}  // namespace kontur
