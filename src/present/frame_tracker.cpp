/*
 * Compares change counts alone; the first frame counts as changed whatever its count.
 */
#include "present/frame_tracker.h"

namespace kontur {

bool FrameTracker::take_if_changed(const Frame& frame) {
    if (taken_ && frame.change_count == change_count_)
        return false;
    change_count_ = frame.change_count;
    taken_ = true;
    return true;
}

}  // namespace kontur
