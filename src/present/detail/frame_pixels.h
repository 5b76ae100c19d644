// The conversion's kernels one by one, apart from the module's interface so
// that tests and benchmarks compare them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "present/frame_pixels.h"

namespace kontur {

// The ways of converting: the fastest one this processor has is used; the
// others stay reachable so that tests compare them all. WasmSimd is
// WebAssembly's 128-bit vectors, present in a web build made with them.
enum class ConversionKernel { Plain, Ssse3, Avx2, WasmSimd };
bool kernel_available(ConversionKernel kernel);
// The fastest available kernel, the one frame_to_colour_pixels uses.
ConversionKernel best_kernel();
// As frame_to_colour_pixels, with the kernel given (which must be available).
void frame_to_colour_pixels_with(ConversionKernel kernel, const Frame& frame, PixelLayout layout,
                                 std::uint8_t* out, std::size_t pitch_bytes);

}  // namespace kontur
