/*
 * Compares a frame's palette and pixels with stored copies, overwriting both copies when either
 * differs.
 */
#include "screen/frame_tracker.h"

#include <algorithm>

namespace kontur {

bool FrameTracker::take_if_changed(const Frame& frame) {
    const bool same_palette =
        std::equal(palette_.begin(), palette_.end(), frame.palette->begin(),
                   [](const PaletteEntry& a, const PaletteEntry& b) {
                       return a.red == b.red && a.green == b.green && a.blue == b.blue;
                   });
    // Both copies start as zeros, so without taken_ an all-zero first frame would count as already
    // shown.
    if (taken_ && same_palette && std::equal(pixels_.begin(), pixels_.end(), frame.pixels))
        return false;
    std::copy(frame.pixels, frame.pixels + pixels_.size(), pixels_.begin());
    palette_ = *frame.palette;
    taken_ = true;
    return true;
}

}  // namespace kontur
