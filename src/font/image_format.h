// The glyph image format of ALPHAW.WRT: width and height words (little-endian),
// then per row one run of bytes per bit plane 0..3, each bit 7 first, 8 pixels
// a byte. The font reads it; the tool that builds the file writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kontur {

inline constexpr int IMAGE_PLANE_COUNT = 4;
inline constexpr int IMAGE_HEADER_BYTES = 4;

struct ImageSize {
    int width = 0, height = 0;
};
// The size an image's header gives ({0, 0} without a header).
ImageSize image_size(std::span<const std::uint8_t> image);
// How many bytes an image of this size needs, header included.
std::size_t image_bytes(ImageSize size);
// The attribute of one pixel of an image long enough for its size.
int image_attribute(std::span<const std::uint8_t> image, ImageSize size, int row, int column);

// Writes the size into the header of image, which holds at least its 4 bytes.
void write_image_size(std::span<std::uint8_t> image, ImageSize size);
// Adds the bits of attribute (0..15) for one pixel to an image whose pixel
// bits start cleared; a pixel whose bytes lie beyond image is left out.
void add_image_attribute(std::span<std::uint8_t> image, ImageSize size, int row, int column,
                         int attribute);

}  // namespace kontur
