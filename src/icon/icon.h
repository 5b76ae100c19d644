// The program's icon: three circles, one touching the other two, drawn as the
// title's example figures draw a case (contour, auxiliary lines, protection
// circles) inside a frame like theirs, on the dark blue of the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screen/screen.h"

namespace kontur {

// The sizes the icon is made in, in pixels square.
inline constexpr std::array<int, 5> ICON_SIZES = {32, 48, 64, 128, 256};
// The size a window is given.
inline constexpr int WINDOW_ICON_SIZE = 64;

struct IconImage {
    int size = 0;
    std::vector<std::uint8_t> attributes;  // size * size, row by row
    Palette palette{};
};

// The icon size pixels square. It is drawn at 48 pixels when size is a multiple
// of 48 and at 32 otherwise, then every drawn pixel becomes a block of
// size / 32 (or size / 48) pixels square. Other sizes: std::invalid_argument.
IconImage make_icon(int size);

// The icon's pixels as 0xAARRGGBB words, opaque, row by row.
std::vector<std::uint32_t> icon_argb(const IconImage& icon);

}  // namespace kontur
