// Which rows of the picture changed since a device last showed it, so that a
// device redraws only those.
#pragma once

#include <cstdint>
#include <vector>

#include "present/frame_tracker.h"
#include "present/scaled_pixels.h"
#include "screen/screen.h"

namespace kontur {

class ChangedRows {
  public:
    // The bands of rows in which the frame differs from the one taken last, top
    // to bottom, each as long as the rows keep changing; every row for the first
    // frame, after forget() and when the palette changed; none when the Screen
    // has not changed since. The frame is remembered as the one shown.
    const std::vector<RowBand>& take(const Frame& frame);
    // The next frame counts as wholly new (the device lost what it showed).
    void forget() { known_ = false; }

  private:
    bool row_changed(const Frame& frame, int y) const;

    FrameTracker tracker_;
    bool known_ = false;
    std::vector<std::uint8_t> shown_;
    Palette palette_{};
    std::vector<RowBand> bands_;
};

}  // namespace kontur
