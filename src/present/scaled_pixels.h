// The picture converted to 32-bit colour and enlarged by a whole multiple in
// one pass, row band by row band, straight into a window's pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "present/frame_pixels.h"
#include "screen/screen.h"

namespace kontur {

// Rows first..end-1 of the picture.
struct RowBand {
    int first = 0;
    int end = 0;
};

// Writes the bands' rows of the frame, each picture pixel as a block of
// scale x scale pixels in the layout: picture pixel (x, y) covers the target's
// pixels from out + pitch_bytes * scale * y + 4 * scale * x. The target holds
// at least scale * SCREEN_WIDTH pixels a row (pitch_bytes >= 4 * that, a
// multiple of 4). Only the low 4 bits of an attribute count. The colours are
// looked up once for all the bands.
void scaled_rows_to_colour_pixels(const Frame& frame, PixelLayout layout, int scale,
                                  std::span<const RowBand> bands, std::uint8_t* out,
                                  std::size_t pitch_bytes);

}  // namespace kontur
