/*
 * Encodes palette indices as a PNG held in a string. frame_png hands a screen frame to
 * indexed_png, which owns the string and has write_png_into fill it; libpng passes its output
 * piece by piece to append_to_string. Errors inside libpng jump back to the setjmp and become a
 * PngError there.
 */
#include "png/png_image.h"

#include <png.h>

#include <cstddef>
#include <new>

#include "language/language.h"

namespace kontur {

namespace {

// No exception may pass through libpng's frames: a failed append becomes
// libpng's own error, which returns to the setjmp below.
void append_to_string(png_structp png, png_bytep data, png_size_t length) {
    bool appended = true;
    try {
        static_cast<std::string*>(png_get_io_ptr(png))
            ->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    // Raised only after the catch block has ended: png_error jumps and does not return, so it must
    // not leave a handler half finished.
    if (!appended)
        png_error(png, "out of memory");
}

void nothing_to_flush(png_structp) {}

// Kept apart from the string it fills, which must not be a local of the
// function that calls setjmp.
void write_png_into(std::string& bytes, const std::uint8_t* pixels, int width, int height,
                    const Palette& palette) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Accepts null pointers, so one call serves whichever of the two structures failed.
        png_destroy_write_struct(&png, &info);
        throw PngError(tr("no memory for the PNG picture"));
    }
    // png and info keep their values from here until they are destroyed, so they are still defined
    // after a jump back.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw PngError(tr("the PNG picture cannot be made"));
    }
    png_set_write_fn(png, &bytes, append_to_string, nothing_to_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[ATTRIBUTE_COUNT];
    for (int i = 0; i < ATTRIBUTE_COUNT; ++i) {
        const PaletteEntry& entry = palette[i];
        colours[i] = {channel_to_8bit(entry.red), channel_to_8bit(entry.green),
                      channel_to_8bit(entry.blue)};
    }
    png_set_PLTE(png, info, colours, ATTRIBUTE_COUNT);
    png_write_info(png, info);
    // Rows are packed without padding: at width 640, row 2 starts at byte 1280.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<std::ptrdiff_t>(y) * width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace

std::string indexed_png(const std::uint8_t* pixels, int width, int height, const Palette& palette) {
    std::string bytes;
    write_png_into(bytes, pixels, width, height, palette);
    return bytes;
}

std::string frame_png(const Frame& frame) {
    return indexed_png(frame.pixels, SCREEN_WIDTH, SCREEN_HEIGHT, *frame.palette);
}

}  // namespace kontur
