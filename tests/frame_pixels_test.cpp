// The 32-bit picture the devices show: every kernel, both layouts, a row pitch
// wider than the picture, attribute bytes with high bits set.
#include "present/frame_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "present/detail/frame_pixels.h"
#include "support/pictures.h"

namespace kontur {
namespace {

constexpr std::size_t PITCH = 4 * SCREEN_WIDTH + 12;  // a padded row, as textures have
// Only the row padding is compared with this fill value, so a pixel byte that happens to equal it
// does no harm.
constexpr std::uint8_t UNTOUCHED = 0xA5;

using Picture = testing::PatternedPicture;

// The four bytes one pixel must have in memory.
std::array<std::uint8_t, 4> expected_bytes(const Palette& palette, std::uint8_t attribute,
                                           PixelLayout layout) {
    // The low four bits alone pick the colour: attribute 0xF3 gives entry 3, just as 0x03 does.
    const PaletteEntry& e = palette[attribute & 0x0F];
    const std::uint8_t r = channel_to_8bit(e.red), g = channel_to_8bit(e.green),
                       b = channel_to_8bit(e.blue);
    if (layout == PixelLayout::RgbaBytes)
        return {r, g, b, 0xFF};
    // The channels are widened before the shifts. Red 0x12, green 0x34 and blue 0x56 give the word
    // 0xFF123456.
    const std::uint32_t word = 0xFF000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    std::array<std::uint8_t, 4> bytes;
    // Argb8888 is a whole word in the host's byte order, so copying it out gives 56 34 12 FF on a
    // little-endian machine, while RgbaBytes has the same order on every host.
    std::memcpy(bytes.data(), &word, 4);
    return bytes;
}

TEST(FramePixels, EveryKernelAndLayoutGivesThePaletteColourOfEachPixel) {
    const Picture picture;
    for (const ConversionKernel kernel : {ConversionKernel::Plain, ConversionKernel::Ssse3,
                                          ConversionKernel::Avx2, ConversionKernel::WasmSimd}) {
        // A kernel this build or processor cannot run is passed over, so a pass here speaks only
        // for the kernels available.
        if (!kernel_available(kernel))
            continue;
        for (const PixelLayout layout : {PixelLayout::Argb8888, PixelLayout::RgbaBytes}) {
            // A fresh buffer for each combination keeps pixels of an earlier conversion from
            // passing as this one's.
            std::vector<std::uint8_t> out(PITCH * SCREEN_HEIGHT, UNTOUCHED);
            frame_to_colour_pixels_with(kernel, picture.frame(), layout, out.data(), PITCH);
            // Mismatches are counted, so a broken kernel gives one failure per layout instead of
            // one per pixel.
            int wrong = 0, padding_written = 0;
            for (int y = 0; y < SCREEN_HEIGHT; ++y) {
                const std::uint8_t* row = out.data() + y * PITCH;
                for (int x = 0; x < SCREEN_WIDTH; ++x) {
                    // The source rows are packed at SCREEN_WIDTH, while the output rows lie PITCH
                    // bytes apart.
                    const auto want = expected_bytes(picture.palette,
                                                     picture.pixels[y * SCREEN_WIDTH + x], layout);
                    wrong += std::memcmp(row + 4 * x, want.data(), 4) != 0;
                }
                for (std::size_t i = 4 * SCREEN_WIDTH; i < PITCH; ++i)
                    padding_written += row[i] != UNTOUCHED;
            }
            EXPECT_EQ(wrong, 0) << "kernel " << static_cast<int>(kernel) << ", layout "
                                << static_cast<int>(layout);
            EXPECT_EQ(padding_written, 0);
        }
    }
}

TEST(FramePixels, TheDefaultConversionMatchesThePlainOne) {
    Picture picture;
    picture.palette = vga_default_palette();
    // Both buffers start as zeros, so the comparison of whole vectors also covers the 12 padding
    // bytes of each row.
    std::vector<std::uint8_t> fast(PITCH * SCREEN_HEIGHT), plain(PITCH * SCREEN_HEIGHT);
    frame_to_colour_pixels(picture.frame(), PixelLayout::Argb8888, fast.data(), PITCH);
    frame_to_colour_pixels_with(ConversionKernel::Plain, picture.frame(), PixelLayout::Argb8888,
                                plain.data(), PITCH);
    EXPECT_EQ(fast, plain);
}

}  // namespace
}  // namespace kontur
