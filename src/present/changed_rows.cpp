/*
 * Finds the rows to redraw by comparing a frame with a stored copy of the last one. The tracker's
 * change count settles the unchanged case first; otherwise take gathers the bands and copies only
 * their rows into the store.
 */
#include "present/changed_rows.h"

#include <cstring>

namespace kontur {

namespace {

bool same_palette(const Palette& a, const Palette& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue)
            return false;
    return true;
}

}  // namespace

bool ChangedRows::row_changed(const Frame& frame, int y) const {
    const std::size_t offset = static_cast<std::size_t>(y) * SCREEN_WIDTH;
    return std::memcmp(frame.pixels + offset, shown_.data() + offset, SCREEN_WIDTH) != 0;
}

const std::vector<RowBand>& ChangedRows::take(const Frame& frame) {
    bands_.clear();
    // Called before known_ is tested, so the tracker also records the frame that follows forget().
    const bool changed = tracker_.take_if_changed(frame);
    if (known_ && !changed)
        return bands_;
    const bool everything = !known_ || !same_palette(*frame.palette, palette_);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        if (!everything && !row_changed(frame, y))
            continue;
        // Changed rows 3, 4 and 7 give the bands {3, 5} and {7, 8}; end is one past the last row.
        if (!bands_.empty() && bands_.back().end == y)
            bands_.back().end = y + 1;
        else
            bands_.push_back({y, y + 1});
    }
    shown_.resize(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (const RowBand& band : bands_) {
        const std::size_t first = static_cast<std::size_t>(band.first) * SCREEN_WIDTH;
        const std::size_t end = static_cast<std::size_t>(band.end) * SCREEN_WIDTH;
        std::memcpy(shown_.data() + first, frame.pixels + first, end - first);
    }
    palette_ = *frame.palette;
    known_ = true;
    return bands_;
}

}  // namespace kontur
