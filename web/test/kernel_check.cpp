// The web build's frame conversion kernels in the browser, for
// browser_kernels.js: the vector kernel against the portable one on pictures
// that reach every attribute byte, and the time of a conversion against a
// memcpy of the converted frame.
#include <emscripten.h>

#include <cstring>
#include <vector>

#include "present/detail/frame_pixels.h"
#include "present/frame_pixels.h"

namespace {

using namespace kontur;

constexpr std::size_t ROW_BYTES = 4 * SCREEN_WIDTH;
constexpr std::size_t PADDED_ROW_BYTES = ROW_BYTES + 12;  // as a texture's rows may be
constexpr std::uint8_t UNTOUCHED = 0xA5;

// Attribute bytes: a ramp through all 256 values, then bytes of a xorshift
// generator (high bits set, any neighbours).
std::vector<std::uint8_t> test_picture(int kind) {
    std::vector<std::uint8_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT);
    std::uint32_t state = 2463534242u;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (kind == 0) {
            pixels[i] = static_cast<std::uint8_t>(i % SCREEN_WIDTH * 7 + i / SCREEN_WIDTH * 13);
        } else {
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            pixels[i] = static_cast<std::uint8_t>(state >> 24);
        }
    }
    return pixels;
}

Palette test_palette(int kind) {
    if (kind == 0)
        return vga_default_palette();
    Palette palette{};
    for (int i = 0; i < 16; ++i)
        palette[i] = {static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(63 - i),
                      static_cast<std::uint8_t>(i * 3 % 64)};
    return palette;
}

std::vector<std::uint8_t> converted(ConversionKernel kernel, const Frame& frame, PixelLayout layout,
                                    std::size_t pitch) {
    std::vector<std::uint8_t> out(pitch * SCREEN_HEIGHT, UNTOUCHED);
    frame_to_colour_pixels_with(kernel, frame, layout, out.data(), pitch);
    return out;
}

// One frame to convert and the buffers of the timings.
struct Timing {
    std::vector<std::uint8_t> pixels = test_picture(1);
    Palette palette = vga_default_palette();
    std::vector<std::uint8_t> out = std::vector<std::uint8_t>(ROW_BYTES * SCREEN_HEIGHT);
    std::vector<std::uint8_t> copy = std::vector<std::uint8_t>(ROW_BYTES * SCREEN_HEIGHT);
    Frame frame() const { return {pixels.data(), &palette, true}; }
};

Timing& timing() {
    static Timing buffers;
    return buffers;
}

}  // namespace

extern "C" {

// 1 when the kernel the page uses is the vector one.
EMSCRIPTEN_KEEPALIVE int kernel_check_page_uses_vectors() {
    return kernel_available(ConversionKernel::WasmSimd) &&
           best_kernel() == ConversionKernel::WasmSimd;
}

// The bytes in which the vector kernel's output differs from the portable
// kernel's, over every test picture, palette, layout and row pitch (the
// bytes after a row included, which neither may write).
EMSCRIPTEN_KEEPALIVE int kernel_check_differences() {
    int differences = 0;
    for (int picture_kind : {0, 1})
        for (int palette_kind : {0, 1}) {
            const std::vector<std::uint8_t> pixels = test_picture(picture_kind);
            const Palette palette = test_palette(palette_kind);
            const Frame frame{pixels.data(), &palette, true};
            for (PixelLayout layout : {PixelLayout::Argb8888, PixelLayout::RgbaBytes})
                for (std::size_t pitch : {ROW_BYTES, PADDED_ROW_BYTES}) {
                    const auto vector = converted(ConversionKernel::WasmSimd, frame, layout, pitch);
                    const auto plain = converted(ConversionKernel::Plain, frame, layout, pitch);
                    for (std::size_t i = 0; i < vector.size(); ++i)
                        differences += vector[i] != plain[i];
                    for (std::size_t y = 0; y < SCREEN_HEIGHT; ++y)
                        for (std::size_t i = ROW_BYTES; i < pitch; ++i)
                            differences += plain[y * pitch + i] != UNTOUCHED;
                }
        }
    return differences;
}

// Microseconds per conversion over runs conversions: the page's own call
// (portable = 0) or the portable kernel.
EMSCRIPTEN_KEEPALIVE double kernel_check_conversion_us(int portable, int runs) {
    Timing& t = timing();
    const double start = emscripten_get_now();
    for (int i = 0; i < runs; ++i) {
        t.pixels[0] = static_cast<std::uint8_t>(i);
        if (portable)
            frame_to_colour_pixels_with(ConversionKernel::Plain, t.frame(), PixelLayout::RgbaBytes,
                                        t.out.data(), ROW_BYTES);
        else
            frame_to_colour_pixels(t.frame(), PixelLayout::RgbaBytes, t.out.data(), ROW_BYTES);
    }
    return (emscripten_get_now() - start) * 1000 / runs;
}

// Microseconds per memcpy of one converted frame over runs copies.
EMSCRIPTEN_KEEPALIVE double kernel_check_memcpy_us(int runs) {
    Timing& t = timing();
    const double start = emscripten_get_now();
    for (int i = 0; i < runs; ++i) {
        t.out[0] = static_cast<std::uint8_t>(i);
        std::memcpy(t.copy.data(), t.out.data(), t.out.size());
    }
    return (emscripten_get_now() - start) * 1000 / runs;
}
}
