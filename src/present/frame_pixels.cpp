/*
 * Turns a frame of 4-bit colour indices into 32-bit pixels. colour_table first puts the 16 palette
 * colours into the wanted layout, so that the kernels only copy finished four-byte entries and
 * need not know the layout. The plain kernel looks up pairs of pixels; the vector kernels split
 * the table into byte planes, look up each byte of many pixels at once and interleave the results.
 * frame_to_colour_pixels picks the kernel through best_kernel and leaves the rest to
 * frame_to_colour_pixels_with.
 */
#include "present/frame_pixels.h"

#include <cstring>

#include "present/detail/frame_pixels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// The kernels below rely on the target attribute and __builtin_cpu_supports, which GCC and Clang
// provide, hence the compiler test beside the processor test.
#define KONTUR_X86_SIMD 1
#endif
// WebAssembly's 128-bit vectors exist only in a build made with them
// (-msimd128): a browser without them cannot even load such a build.
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define KONTUR_WASM_SIMD 1
#endif

namespace kontur {

namespace {

using ColourTable = std::array<std::uint32_t, 16>;

// Two pixels at a time through a table of all 256 pairs of colours, so that
// one lookup and one 8-byte store serve two pixels.
void convert_rows_plain(const std::uint8_t* pixels, const ColourTable& colours, std::uint8_t* out,
                        std::size_t pitch_bytes) {
    // Filled anew on each call, since it depends on the palette: 256 entries against the 153600
    // pairs of pixels in a frame.
    std::array<std::uint64_t, 256> pairs;
    for (int first = 0; first < 16; ++first)
        for (int second = 0; second < 16; ++second) {
            std::uint8_t bytes[8];
            std::memcpy(bytes, &colours[first], 4);
            std::memcpy(bytes + 4, &colours[second], 4);
            // The left pixel sits in the low four bits of the index and its colour in the first
            // four bytes in memory. Copying bytes instead of shifting words keeps this true on
            // either byte order. Colours 3 and 10 are found at 3 | 10 << 4 = 163.
            std::memcpy(&pairs[static_cast<std::size_t>(first | second << 4)], bytes, 8);
        }
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const std::uint8_t* source = pixels + y * SCREEN_WIDTH;
        std::uint8_t* row = out + y * pitch_bytes;
        // Steps of two need an even SCREEN_WIDTH; there is no code for a leftover pixel.
        for (int x = 0; x < SCREEN_WIDTH; x += 2) {
            const unsigned pair = (source[x] & 0x0Fu) | (source[x + 1] & 0x0Fu) << 4;
            std::memcpy(row + 4 * x, &pairs[pair], 8);
        }
    }
}

#if defined(KONTUR_X86_SIMD) || defined(KONTUR_WASM_SIMD)

// Byte k (memory order) of every table entry, so one byte shuffle looks up
// 16 pixels' byte k at once.
struct BytePlanes {
    // The alignment is required by the aligned load _mm_load_si128 in the x86 kernels.
    alignas(16) std::uint8_t plane[4][16];
};

// Turns the table on its side. On a little-endian machine an entry 0xFF112233 lies in memory as 33
// 22 11 FF, so its 0x33 goes to plane 0 and its 0xFF to plane 3, each at the entry's own index.
BytePlanes byte_planes(const ColourTable& colours) {
    BytePlanes planes{};
    for (int i = 0; i < 16; ++i) {
        std::uint8_t bytes[4];
        std::memcpy(bytes, &colours[i], 4);
        for (int k = 0; k < 4; ++k)
            planes.plane[k][i] = bytes[k];
    }
    return planes;
}

#endif

#ifdef KONTUR_X86_SIMD

// 16 pixels: four byte lookups, then the bytes interleaved into 16 words.
__attribute__((target("ssse3"))) void convert_rows_ssse3(const std::uint8_t* pixels,
                                                         const BytePlanes& planes,
                                                         std::uint8_t* out,
                                                         std::size_t pitch_bytes) {
    // Besides ignoring an attribute's upper bits, the mask keeps bit 7 of each index clear: the
    // shuffle would answer a set bit 7 with zero instead of a table byte.
    const __m128i low_bits = _mm_set1_epi8(0x0F);
    __m128i plane[4];
    for (int k = 0; k < 4; ++k)
        plane[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(planes.plane[k]));
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const std::uint8_t* source = pixels + y * SCREEN_WIDTH;
        std::uint8_t* row = out + y * pitch_bytes;
        // 640 is 40 steps of 16, so no rest of a row remains to be done singly.
        for (int x = 0; x < SCREEN_WIDTH; x += 16) {
            const __m128i index = _mm_and_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x)), low_bits);
            const __m128i b0 = _mm_shuffle_epi8(plane[0], index);
            const __m128i b1 = _mm_shuffle_epi8(plane[1], index);
            const __m128i b2 = _mm_shuffle_epi8(plane[2], index);
            const __m128i b3 = _mm_shuffle_epi8(plane[3], index);
            // lo01 now holds bytes 0 and 1 of pixels 0 to 7 side by side, hi01 those of pixels 8
            // to 15; lo23 and hi23 hold bytes 2 and 3 likewise.
            const __m128i lo01 = _mm_unpacklo_epi8(b0, b1), hi01 = _mm_unpackhi_epi8(b0, b1);
            const __m128i lo23 = _mm_unpacklo_epi8(b2, b3), hi23 = _mm_unpackhi_epi8(b2, b3);
            auto* target = reinterpret_cast<__m128i*>(row + 4 * x);
            // Joining the byte pairs completes the pixels: the first word becomes b0, b1, b2, b3
            // of pixel 0. The four stores cover pixels 0-3, 4-7, 8-11 and 12-15, and accept any
            // alignment of out and pitch_bytes.
            _mm_storeu_si128(target + 0, _mm_unpacklo_epi16(lo01, lo23));
            _mm_storeu_si128(target + 1, _mm_unpackhi_epi16(lo01, lo23));
            _mm_storeu_si128(target + 2, _mm_unpacklo_epi16(hi01, hi23));
            _mm_storeu_si128(target + 3, _mm_unpackhi_epi16(hi01, hi23));
        }
    }
}

// The same on 32 pixels; the shuffles work per 128-bit half, so the halves
// are put back in order before the stores.
__attribute__((target("avx2"))) void convert_rows_avx2(const std::uint8_t* pixels,
                                                       const BytePlanes& planes, std::uint8_t* out,
                                                       std::size_t pitch_bytes) {
    const __m256i low_bits = _mm256_set1_epi8(0x0F);
    __m256i plane[4];
    // Each half of the shuffle can reach only its own 16 bytes, so both halves need a full copy of
    // the plane.
    for (int k = 0; k < 4; ++k)
        plane[k] = _mm256_broadcastsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i*>(planes.plane[k])));
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const std::uint8_t* source = pixels + y * SCREEN_WIDTH;
        std::uint8_t* row = out + y * pitch_bytes;
        for (int x = 0; x < SCREEN_WIDTH; x += 32) {
            const __m256i index = _mm256_and_si256(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x)), low_bits);
            const __m256i b0 = _mm256_shuffle_epi8(plane[0], index);
            const __m256i b1 = _mm256_shuffle_epi8(plane[1], index);
            const __m256i b2 = _mm256_shuffle_epi8(plane[2], index);
            const __m256i b3 = _mm256_shuffle_epi8(plane[3], index);
            const __m256i lo01 = _mm256_unpacklo_epi8(b0, b1), hi01 = _mm256_unpackhi_epi8(b0, b1);
            const __m256i lo23 = _mm256_unpacklo_epi8(b2, b3), hi23 = _mm256_unpackhi_epi8(b2, b3);
            // Per half: pixels 0-3, 4-7, 8-11, 12-15 of that half's 16.
            const __m256i q0 = _mm256_unpacklo_epi16(lo01, lo23);
            const __m256i q1 = _mm256_unpackhi_epi16(lo01, lo23);
            const __m256i q2 = _mm256_unpacklo_epi16(hi01, hi23);
            const __m256i q3 = _mm256_unpackhi_epi16(hi01, hi23);
            auto* target = reinterpret_cast<__m256i*>(row + 4 * x);
            // q0 holds pixels 0-3 and 16-19, q1 holds 4-7 and 20-23. Selector 0x20 joins the two
            // low halves into pixels 0-7, and does the same with q2 and q3 for pixels 8-15.
            _mm256_storeu_si256(target + 0, _mm256_permute2x128_si256(q0, q1, 0x20));
            _mm256_storeu_si256(target + 1, _mm256_permute2x128_si256(q2, q3, 0x20));
            // Selector 0x31 joins the high halves, giving pixels 16-23 and then 24-31.
            _mm256_storeu_si256(target + 2, _mm256_permute2x128_si256(q0, q1, 0x31));
            _mm256_storeu_si256(target + 3, _mm256_permute2x128_si256(q2, q3, 0x31));
        }
    }
}

#endif

#ifdef KONTUR_WASM_SIMD

// As the SSSE3 kernel: 16 pixels, four byte lookups (a swizzle takes the
// index's low 4 bits, which the mask leaves), then bytes and byte pairs
// interleaved into 16 words.
void convert_rows_wasm_simd(const std::uint8_t* pixels, const BytePlanes& planes, std::uint8_t* out,
                            std::size_t pitch_bytes) {
    const v128_t low_bits = wasm_i8x16_splat(0x0F);
    v128_t plane[4];
    for (int k = 0; k < 4; ++k)
        plane[k] = wasm_v128_load(planes.plane[k]);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const std::uint8_t* source = pixels + y * SCREEN_WIDTH;
        std::uint8_t* row = out + y * pitch_bytes;
        for (int x = 0; x < SCREEN_WIDTH; x += 16) {
            const v128_t index = wasm_v128_and(wasm_v128_load(source + x), low_bits);
            const v128_t b0 = wasm_i8x16_swizzle(plane[0], index);
            const v128_t b1 = wasm_i8x16_swizzle(plane[1], index);
            const v128_t b2 = wasm_i8x16_swizzle(plane[2], index);
            const v128_t b3 = wasm_i8x16_swizzle(plane[3], index);
            // Lane numbers 0-15 mean the first operand and 16-31 the second, so this list
            // interleaves the low halves as _mm_unpacklo_epi8 does; the next one interleaves the
            // high halves.
            const v128_t lo01 =
                wasm_i8x16_shuffle(b0, b1, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
            const v128_t hi01 = wasm_i8x16_shuffle(b0, b1, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13,
                                                   29, 14, 30, 15, 31);
            const v128_t lo23 =
                wasm_i8x16_shuffle(b2, b3, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
            const v128_t hi23 = wasm_i8x16_shuffle(b2, b3, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13,
                                                   29, 14, 30, 15, 31);
            std::uint8_t* target = row + 4 * x;
            // Here the lanes are 16 bits wide and numbers from 8 up mean the second operand: each
            // byte pair 0-1 is followed by its pair 2-3.
            wasm_v128_store(target, wasm_i16x8_shuffle(lo01, lo23, 0, 8, 1, 9, 2, 10, 3, 11));
            wasm_v128_store(target + 16,
                            wasm_i16x8_shuffle(lo01, lo23, 4, 12, 5, 13, 6, 14, 7, 15));
            wasm_v128_store(target + 32, wasm_i16x8_shuffle(hi01, hi23, 0, 8, 1, 9, 2, 10, 3, 11));
            wasm_v128_store(target + 48,
                            wasm_i16x8_shuffle(hi01, hi23, 4, 12, 5, 13, 6, 14, 7, 15));
        }
    }
}

#endif

}  // namespace

std::array<std::uint32_t, 16> colour_table(const Palette& palette, PixelLayout layout) {
    ColourTable colours{};
    for (int i = 0; i < 16; ++i) {
        const PaletteEntry& e = palette[i];
        const std::uint8_t r = channel_to_8bit(e.red), g = channel_to_8bit(e.green),
                           b = channel_to_8bit(e.blue);
        if (layout == PixelLayout::Argb8888) {
            // Built by shifts, so the word has the same value on any byte order: red 0x12, green
            // 0x34, blue 0x56 give 0xFF123456.
            colours[i] = 0xFF000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
        } else {
            // This layout is fixed in memory, not as a number, so the bytes are copied in: the
            // same colour is stored as 12 34 56 FF, which a little-endian machine reads as
            // 0xFF563412.
            const std::uint8_t bytes[4] = {r, g, b, 0xFF};
            std::memcpy(&colours[i], bytes, 4);
        }
    }
    return colours;
}

bool kernel_available(ConversionKernel kernel) {
    switch (kernel) {
        case ConversionKernel::Plain:
            return true;
#ifdef KONTUR_X86_SIMD
        case ConversionKernel::Ssse3:
            // Asks the processor the program is running on, not the one it was built for.
            return __builtin_cpu_supports("ssse3");
        case ConversionKernel::Avx2:
            return __builtin_cpu_supports("avx2");
#endif
#ifdef KONTUR_WASM_SIMD
        case ConversionKernel::WasmSimd:
            return true;
#endif
        // Kernels whose cases were left out of this build end here and count as unavailable.
        default:
            return false;
    }
}

void frame_to_colour_pixels_with(ConversionKernel kernel, const Frame& frame, PixelLayout layout,
                                 std::uint8_t* out, std::size_t pitch_bytes) {
    const ColourTable colours = colour_table(*frame.palette, layout);
    // Availability is not checked here: a caller that names a vector kernel must have asked
    // kernel_available first, or the processor may meet instructions it does not know.
    switch (kernel) {
#ifdef KONTUR_X86_SIMD
        case ConversionKernel::Avx2:
            convert_rows_avx2(frame.pixels, byte_planes(colours), out, pitch_bytes);
            return;
        case ConversionKernel::Ssse3:
            convert_rows_ssse3(frame.pixels, byte_planes(colours), out, pitch_bytes);
            return;
#endif
#ifdef KONTUR_WASM_SIMD
        case ConversionKernel::WasmSimd:
            convert_rows_wasm_simd(frame.pixels, byte_planes(colours), out, pitch_bytes);
            return;
#endif
        // Takes Plain and also any kernel this build does not contain.
        default:
            convert_rows_plain(frame.pixels, colours, out, pitch_bytes);
    }
}

ConversionKernel best_kernel() {
    // The order matters: processors with AVX2 have SSSE3 too, so testing Ssse3 first would keep
    // Avx2 from being chosen.
    for (ConversionKernel kernel :
         {ConversionKernel::Avx2, ConversionKernel::Ssse3, ConversionKernel::WasmSimd})
        if (kernel_available(kernel))
            return kernel;
    return ConversionKernel::Plain;
}

void frame_to_colour_pixels(const Frame& frame, PixelLayout layout, std::uint8_t* out,
                            std::size_t pitch_bytes) {
    frame_to_colour_pixels_with(best_kernel(), frame, layout, out, pitch_bytes);
}

}  // namespace kontur
