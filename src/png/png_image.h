// Pictures of attributes as 8-bit indexed PNG images: the pixel index is the
// attribute, the palette the 16 colours scaled to 8 bits. The replay tool's
// shots, the window's saved screen and the icons are all made this way. Kept
// apart from the export formats, which build without libpng (the web page).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "screen/screen.h"

namespace kontur {

// libpng could not make the image (it runs out of memory, nothing else).
class PngError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The bytes of a PNG file of width x height attributes, row by row.
std::string indexed_png(const std::uint8_t* pixels, int width, int height, const Palette& palette);

// The frame's 640 x 480 picture with its palette.
std::string frame_png(const Frame& frame);

}  // namespace kontur
