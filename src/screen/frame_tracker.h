// Remembers the last picture a device showed, so that a device asked to
// present on every poll redraws only when the picture or palette changed.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/screen.h"

namespace kontur {

class FrameTracker {
  public:
    // True, and the frame remembered, when it differs from the last one taken.
    bool take_if_changed(const Frame& frame);
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    const Palette& palette() const { return palette_; }

  private:
    std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    Palette palette_{};
    bool taken_ = false;
};

}  // namespace kontur
