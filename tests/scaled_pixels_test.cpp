// The picture enlarged by whole multiples into a window's pixels: every kernel,
// both layouts, several scales, a band of rows inside a padded target.
#include "present/scaled_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "present/detail/frame_pixels.h"
#include "present/detail/scaled_pixels.h"
#include "support/pictures.h"

namespace kontur {
namespace {

// Neither 0 nor 255, so a stray black, white or opaque alpha byte stands out against it.
constexpr std::uint8_t UNTOUCHED = 0xA5;

// Every picture pixel of the band is a block of its whole-size colour; every
// target byte outside the band's blocks is left alone.
TEST(ScaledPixels, EachPixelBecomesABlockOfItsColourAndNothingElseIsWritten) {
    const testing::PatternedPicture picture;
    // The end row is excluded: the whole picture, rows 7 to 22, and the last row alone.
    const RowBand bands[] = {{0, SCREEN_HEIGHT}, {7, 23}, {SCREEN_HEIGHT - 1, SCREEN_HEIGHT}};
    for (const PixelLayout layout : {PixelLayout::Argb8888, PixelLayout::RgbaBytes}) {
        std::vector<std::uint8_t> whole(4 * SCREEN_WIDTH * SCREEN_HEIGHT);
        // The reference is the same frame at its own size, converted by the plain kernel in the
        // same layout.
        frame_to_colour_pixels_with(ConversionKernel::Plain, picture.frame(), layout, whole.data(),
                                    4 * SCREEN_WIDTH);
        for (const ScalingKernel kernel : {ScalingKernel::Plain, ScalingKernel::Avx2}) {
            // A processor without AVX2 tests the plain kernel only.
            if (!scaling_kernel_available(kernel))
                continue;
            for (const int scale : {1, 2, 3})
                for (const RowBand band : bands) {
                    // The 24 extra bytes leave six pixels of padding after each row, so a kernel
                    // that writes past the row's end is caught.
                    const std::size_t pitch = 4 * SCREEN_WIDTH * scale + 24;
                    std::vector<std::uint8_t> out(pitch * SCREEN_HEIGHT * scale, UNTOUCHED);
                    scaled_rows_to_colour_pixels_with(kernel, picture.frame(), layout, scale,
                                                      {&band, 1}, out.data(), pitch);
                    int wrong = 0, stray = 0;
                    for (int ty = 0; ty < SCREEN_HEIGHT * scale; ++ty) {
                        // Target rows map back by whole division: at scale 3, rows 21 to 23 all
                        // show picture row 7.
                        const int y = ty / scale;
                        const bool inside = y >= band.first && y < band.end;
                        const std::uint8_t* row = out.data() + pitch * ty;
                        for (std::size_t i = 0; i < pitch; ++i) {
                            // From byte to target pixel to picture column: at scale 2, byte 13
                            // lies in target pixel 3, so column 1, and i % 4 picks its colour byte
                            // 1.
                            const std::size_t x = i / 4 / scale;
                            // A column beyond the picture is the padding, which must stay
                            // untouched even inside the band.
                            if (!inside || x >= SCREEN_WIDTH)
                                stray += row[i] != UNTOUCHED;
                            else
                                wrong += row[i] != whole[4 * (y * SCREEN_WIDTH + x) + i % 4];
                        }
                    }
                    EXPECT_EQ(wrong, 0) << "kernel " << static_cast<int>(kernel) << ", layout "
                                        << static_cast<int>(layout) << ", scale " << scale
                                        << ", rows " << band.first << ".." << band.end;
                    EXPECT_EQ(stray, 0) << "scale " << scale << ", rows " << band.first;
                }
        }
    }
}

}  // namespace
}  // namespace kontur
