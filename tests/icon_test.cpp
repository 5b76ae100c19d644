// The program's icon in every size it is made in: whole-pixel blocks of one
// drawing, the frame at the edge, the figure's colours inside it.
#include "icon/icon.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "model/model.h"

namespace {

using kontur::IconImage;
using kontur::make_icon;

// Attributes are stored row by row: in a 32-pixel icon the pixel 3, 16 is entry 16 * 32 + 3 = 515.
// Both coordinates must be from 0 to size - 1.
int attribute_at(const IconImage& icon, int x, int y) {
    return icon.attributes[static_cast<std::size_t>(y) * icon.size + x];
}

TEST(Icon, EverySizeIsOneDrawingInWholePixelBlocksFramedAtTheEdge) {
    const struct { int size, block; } cases[] = {{32, 1}, {48, 1}, {64, 2}, {128, 4}, {256, 8}};
    const IconImage base = make_icon(32);
    for (const auto& c : cases) {
        const IconImage icon = make_icon(c.size);
        ASSERT_EQ(icon.size, c.size);
        ASSERT_EQ(icon.attributes.size(), static_cast<std::size_t>(c.size) * c.size);
        std::set<int> seen;
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x) {
                const int a = attribute_at(icon, x, y);
                seen.insert(a);
                // The top left pixel of the block that holds x, y: with blocks of 4, x 7 goes back
                // to 4.
                const int top_left = attribute_at(icon, x - x % c.block, y - y % c.block);
                ASSERT_EQ(a, top_left) << c.size << " at " << x << ", " << y;
                // 48 is no multiple of 32, so that size cannot be the base drawing enlarged and is
                // checked only in itself. At 128 pixels, x 7 must match column 7 / 4 = 1 of the
                // base.
                if (c.size % 48 != 0) {
                    ASSERT_EQ(a, attribute_at(base, x / c.block, y / c.block))
                        << c.size << " at " << x << ", " << y;
                }
                const bool edge = x == 0 || y == 0 || x == c.size - 1 || y == c.size - 1;
                if (edge) {
                    ASSERT_EQ(a, kontur::LIGHT_RED) << c.size << " at " << x << ", " << y;
                }
            }
        // Comparing whole sets fails both for a colour that is missing and for one that does not
        // belong.
        EXPECT_EQ(seen, (std::set<int>{kontur::BLACK, kontur::WHITE, kontur::LIGHT_RED,
                                       kontur::YELLOW, kontur::LIGHT_CYAN}))
            << c.size;
    }
}

TEST(Icon, ColoursAreTheRunsPaletteOpaque) {
    const IconImage icon = make_icon(kontur::WINDOW_ICON_SIZE);
    const auto argb = kontur::icon_argb(icon);
    ASSERT_EQ(argb.size(), icon.attributes.size());
    // The background is the dark blue of the whole run, the frame light red.
    EXPECT_EQ(argb[0], 0xFFFF5555u);
    // The fourth pixel of the middle row lies inside the frame and shows the background.
    EXPECT_EQ(argb[static_cast<std::size_t>(icon.size / 2) * icon.size + 3], 0xFF00002Du);
    for (const std::uint32_t pixel : argb)
        ASSERT_EQ(pixel >> 24, 0xFFu);
}

TEST(Icon, SizesWithoutAWholeBlockAreRefused) {
    // 0 and -32 leave no remainder when divided by 32, so a test for divisibility alone would
    // accept them. 40 and 100 are multiples of neither 32 nor 48.
    for (const int size : {0, -32, 40, 100})
        EXPECT_THROW(make_icon(size), std::invalid_argument) << size;
}

}  // namespace
