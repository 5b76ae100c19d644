/*
 * Draws chosen bands of picture rows enlarged by a whole factor as 32-bit pixels.
 * scaled_rows_to_colour_pixels picks a kernel, and the function it calls builds the colour table
 * once for all bands. The AVX2 kernel has its own row code for scales 1 and 2 and hands larger
 * scales to the plain kernel, which fills one target row and copies it down. Each row goes to its
 * place in the full enlarged picture, so out must point at that picture's start, not at the first
 * band.
 */
#include "present/scaled_pixels.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "present/detail/frame_pixels.h"
#include "present/detail/scaled_pixels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KONTUR_X86_SIMD 1
#endif

namespace kontur {

namespace {

using ColourTable = std::array<std::uint32_t, 16>;

// The pitch is added while the pointer still counts bytes. The rows are then used as 32-bit words,
// so out and pitch_bytes should be multiples of four.
std::uint32_t* row_at(std::uint8_t* out, std::size_t pitch_bytes, int row) {
    return reinterpret_cast<std::uint32_t*>(out + pitch_bytes * static_cast<std::size_t>(row));
}

// The first target row of a picture row holds the enlarged pixels; the other
// scale - 1 rows are copies of it.
void copy_first_row_down(std::uint8_t* out, std::size_t pitch_bytes, int scale, int y) {
    // Only the pixels are copied; padding between the end of a row and the pitch stays untouched.
    const std::size_t bytes = 4 * static_cast<std::size_t>(SCREEN_WIDTH * scale);
    const std::uint32_t* first = row_at(out, pitch_bytes, y * scale);
    for (int copy = 1; copy < scale; ++copy)
        std::memcpy(row_at(out, pitch_bytes, y * scale + copy), first, bytes);
}

void scale_rows_plain(const std::uint8_t* pixels, const ColourTable& colours, int scale,
                      std::span<const RowBand> bands, std::uint8_t* out, std::size_t pitch_bytes) {
    // The end row is excluded, and an empty list writes nothing. At scale 3 a band {10, 12} fills
    // target rows 30 to 35.
    for (const RowBand& rows : bands)
        for (int y = rows.first; y < rows.end; ++y) {
            const std::uint8_t* source = pixels + y * SCREEN_WIDTH;
            std::uint32_t* target = row_at(out, pitch_bytes, y * scale);
            // fill_n returns the position after its run, which is where the next pixel starts: at
            // scale 3, attributes 5 and 7 become three words of colour 5, then three of colour 7.
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                target = std::fill_n(target, scale, colours[source[x] & 0x0Fu]);
            copy_first_row_down(out, pitch_bytes, scale, y);
        }
}

#ifdef KONTUR_X86_SIMD

// Eight colours looked up at once: the table's two halves in two registers,
// one permute each, and bit 3 of the index choosing between them.
struct HalfTables {
    // Colours 0-7 are in low and 8-15 in high.
    __m256i low, high;
};

__attribute__((target("avx2"))) HalfTables half_tables(const ColourTable& colours) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours.data())),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours.data() + 8))};
}

// index: eight 32-bit attributes.
__attribute__((target("avx2"))) inline __m256i look_up(const HalfTables& tables, __m256i index) {
    // The permute reads only the low three bits of an index, so 11 selects slot 3 in both halves:
    // colour 3 from low, colour 11 from high.
    const __m256i low = _mm256_permutevar8x32_epi32(tables.low, index);
    const __m256i high = _mm256_permutevar8x32_epi32(tables.high, index);
    // The blend looks at the top bit of each word, and the shift by 28 moves bit 3 there. For 11,
    // binary 1011, that bit is set and colour 11 wins.
    const __m256 use_high = _mm256_castsi256_ps(_mm256_slli_epi32(index, 28));
    return _mm256_castps_si256(
        _mm256_blendv_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high), use_high));
}

// Here the pitch counts words, not bytes, because target is a word pointer.
__attribute__((target("avx2"))) void stores_to_rows(std::uint32_t* target, std::size_t pitch_words,
                                                    int rows, __m256i value) {
    for (int row = 0; row < rows; ++row)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + pitch_words * row), value);
}

// Whole size: eight pixels a step.
__attribute__((target("avx2"))) void scale_row_1(const std::uint8_t* source,
                                                 const HalfTables& tables, std::uint32_t* target) {
    const __m256i low_bits = _mm256_set1_epi32(0x0F);
    for (int x = 0; x < SCREEN_WIDTH; x += 8) {
        // Loads exactly eight bytes, so the last step does not read beyond the picture.
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + x));
        const __m256i index = _mm256_and_si256(_mm256_cvtepu8_epi32(bytes), low_bits);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + x), look_up(tables, index));
    }
}

// Twice the size: eight pixels a step, each index doubled before the lookup,
// and every result stored to both target rows, so nothing is read back.
__attribute__((target("avx2"))) void scale_row_2(const std::uint8_t* source,
                                                 const HalfTables& tables, std::uint32_t* target,
                                                 std::size_t pitch_words) {
    const __m256i low_bits = _mm256_set1_epi32(0x0F);
    for (int x = 0; x < SCREEN_WIDTH; x += 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + x));
        // Pixels a, b, c become a, a, b, b, c, c. The low eight bytes then cover the first four
        // pixels of the step, and the high eight, shifted down below, the other four.
        const __m128i doubled = _mm_unpacklo_epi8(bytes, bytes);
        const __m256i first = _mm256_and_si256(_mm256_cvtepu8_epi32(doubled), low_bits);
        const __m256i second =
            _mm256_and_si256(_mm256_cvtepu8_epi32(_mm_srli_si128(doubled, 8)), low_bits);
        // Eight pixels fill sixteen words per target row: the step at x = 8 writes words 16-23
        // here and 24-31 in the next call.
        stores_to_rows(target + 2 * x, pitch_words, 2, look_up(tables, first));
        stores_to_rows(target + 2 * x + 8, pitch_words, 2, look_up(tables, second));
    }
}

__attribute__((target("avx2"))) void scale_rows_avx2(const std::uint8_t* pixels,
                                                     const ColourTable& colours, int scale,
                                                     std::span<const RowBand> bands,
                                                     std::uint8_t* out, std::size_t pitch_bytes) {
    if (scale > 2) {
        // Each pixel is a run of scale equal words: the plain fill is as fast.
        scale_rows_plain(pixels, colours, scale, bands, out, pitch_bytes);
        return;
    }
    const HalfTables tables = half_tables(colours);
    for (const RowBand& rows : bands)
        for (int y = rows.first; y < rows.end; ++y) {
            const std::uint8_t* source = pixels + y * SCREEN_WIDTH;
            std::uint32_t* target = row_at(out, pitch_bytes, y * scale);
            // Only scales 1 and 2 get this far. Scale 2 writes both target rows itself, so
            // copy_first_row_down is not needed.
            if (scale == 1)
                scale_row_1(source, tables, target);
            else
                scale_row_2(source, tables, target, pitch_bytes / 4);
        }
}

#endif

}  // namespace

// Without the x86 code kernel_available(Avx2) is false, since both files switch that code on by
// the same condition.
bool scaling_kernel_available(ScalingKernel kernel) {
    // The processor's features have one owner: the whole-size conversion's.
    return kernel == ScalingKernel::Plain || kernel_available(ConversionKernel::Avx2);
}

ScalingKernel best_scaling_kernel() {
    return scaling_kernel_available(ScalingKernel::Avx2) ? ScalingKernel::Avx2
                                                         : ScalingKernel::Plain;
}

void scaled_rows_to_colour_pixels_with(ScalingKernel kernel, const Frame& frame, PixelLayout layout,
                                       int scale, std::span<const RowBand> bands, std::uint8_t* out,
                                       std::size_t pitch_bytes) {
    const ColourTable colours = colour_table(*frame.palette, layout);
#ifdef KONTUR_X86_SIMD
    // As with the whole-size conversion, the caller answers for the processor having AVX2.
    if (kernel == ScalingKernel::Avx2) {
        scale_rows_avx2(frame.pixels, colours, scale, bands, out, pitch_bytes);
        return;
    }
#endif
    (void)kernel;
    // Reached for Plain, and for either kernel in a build without the x86 code.
    scale_rows_plain(frame.pixels, colours, scale, bands, out, pitch_bytes);
}

void scaled_rows_to_colour_pixels(const Frame& frame, PixelLayout layout, int scale,
                                  std::span<const RowBand> bands, std::uint8_t* out,
                                  std::size_t pitch_bytes) {
    scaled_rows_to_colour_pixels_with(best_scaling_kernel(), frame, layout, scale, bands, out,
                                      pitch_bytes);
}

}  // namespace kontur
