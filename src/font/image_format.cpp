/*
 * Converts between single pixel attributes and the bytes of a planar glyph image. Reading and
 * writing find a pixel through the same byte and bit helpers, so both directions keep one layout.
 * The size is an argument of each pixel call and is not taken from the header there, so it must
 * match the one the image was built with.
 */
#include "font/image_format.h"

namespace kontur {

namespace {

// Rounds up to whole bytes: width 9 gives (9 + 7) / 8 = 2, leaving 7 unused bits in each run.
int plane_bytes(ImageSize size) {
    return (size.width + 7) / 8;
}

// Where the byte of plane 0 that holds a pixel lies; plane p is p runs further.
std::size_t pixel_byte(ImageSize size, int row, int column) {
    // With width 9, row 1, column 8 this is 4 + 4 * 2 * 1 + 1 = 13.
    return IMAGE_HEADER_BYTES +
           static_cast<std::size_t>(IMAGE_PLANE_COUNT * plane_bytes(size)) *
               static_cast<std::size_t>(row) +
           static_cast<std::size_t>(column / 8);
}

int pixel_bit(int column) {
    return 0x80 >> (column % 8);
}

}  // namespace

ImageSize image_size(std::span<const std::uint8_t> image) {
    if (image.size() < IMAGE_HEADER_BYTES)
        return {};
    return {image[0] | (image[1] << 8), image[2] | (image[3] << 8)};
}

std::size_t image_bytes(ImageSize size) {
    return IMAGE_HEADER_BYTES + static_cast<std::size_t>(IMAGE_PLANE_COUNT * plane_bytes(size)) *
                                    static_cast<std::size_t>(size.height);
}

int image_attribute(std::span<const std::uint8_t> image, ImageSize size, int row, int column) {
    const std::size_t first = pixel_byte(size, row, column);
    const int bit = pixel_bit(column);
    int attribute = 0;
    for (int plane = 0; plane < IMAGE_PLANE_COUNT; ++plane)
        if (image[first + static_cast<std::size_t>(plane * plane_bytes(size))] & bit)
            attribute |= 1 << plane;
    return attribute;
}

void write_image_size(std::span<std::uint8_t> image, ImageSize size) {
    // Each side keeps its low 16 bits, so 65536 would read back as 0.
    image[0] = static_cast<std::uint8_t>(size.width & 0xFF);
    image[1] = static_cast<std::uint8_t>((size.width >> 8) & 0xFF);
    image[2] = static_cast<std::uint8_t>(size.height & 0xFF);
    image[3] = static_cast<std::uint8_t>((size.height >> 8) & 0xFF);
}

void add_image_attribute(std::span<std::uint8_t> image, ImageSize size, int row, int column,
                         int attribute) {
    const std::size_t first = pixel_byte(size, row, column);
    for (int plane = 0; plane < IMAGE_PLANE_COUNT; ++plane) {
        const std::size_t at = first + static_cast<std::size_t>(plane * plane_bytes(size));
        // Bits are only ORed in, so a second call for one pixel merges: 5, then 2, gives 7.
        if ((attribute & (1 << plane)) && at < image.size())
            image[at] = static_cast<std::uint8_t>(image[at] | pixel_bit(column));
    }
}

}  // namespace kontur
