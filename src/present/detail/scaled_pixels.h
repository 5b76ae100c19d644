// The scaling's kernels one by one, apart from the module's interface so that
// tests compare them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "present/scaled_pixels.h"

namespace kontur {

// The ways of scaling: the fastest one this processor has is used; the plain
// one stays reachable so that tests compare them.
enum class ScalingKernel { Plain, Avx2 };
bool scaling_kernel_available(ScalingKernel kernel);
ScalingKernel best_scaling_kernel();
void scaled_rows_to_colour_pixels_with(ScalingKernel kernel, const Frame& frame, PixelLayout layout,
                                       int scale, std::span<const RowBand> bands, std::uint8_t* out,
                                       std::size_t pitch_bytes);

}  // namespace kontur
