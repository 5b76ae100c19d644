// The indexed picture as 32-bit colour pixels, the form windows and canvases
// take. One conversion for every device.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "screen/screen.h"

namespace kontur {

// How the four bytes of one 32-bit pixel are laid out.
enum class PixelLayout {
    Argb8888,   // one native 32-bit word 0xAARRGGBB (SDL_PIXELFORMAT_ARGB8888)
    RgbaBytes,  // the bytes red, green, blue, alpha in memory order (a canvas's ImageData)
};

// The 16 attributes' colours in the layout, opaque, channels scaled to 8 bits.
std::array<std::uint32_t, 16> colour_table(const Palette& palette, PixelLayout layout);

// Writes the frame's 640 x 480 pixels in the layout to out, row y starting
// pitch_bytes * y bytes after out (pitch_bytes >= 4 * SCREEN_WIDTH). Only the
// low 4 bits of an attribute count.
void frame_to_colour_pixels(const Frame& frame, PixelLayout layout, std::uint8_t* out,
                            std::size_t pitch_bytes);

}  // namespace kontur
