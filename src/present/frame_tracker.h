// Remembers which picture a device showed last, by the Screen's change count,
// so that presenting an unchanged picture costs one comparison.
#pragma once

#include <cstdint>

#include "screen/screen.h"

namespace kontur {

class FrameTracker {
  public:
    // True, and the frame's change count remembered, when the frame is the first
    // one taken or its Screen changed since the last one taken. A device shows
    // the frames of one Screen.
    bool take_if_changed(const Frame& frame);

  private:
    std::uint64_t change_count_ = 0;
    bool taken_ = false;
};

}  // namespace kontur
