#include "screen/frame_tracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace kontur {
namespace {

// A device that presents on every poll redraws only when the picture or the
// palette has changed since the frame it last took.
TEST(FrameTracker, TakesTheFirstFrameAndThenOnlyChangedOnes) {
    std::vector<std::uint8_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    Palette palette = vga_default_palette();
    const Frame frame{pixels.data(), &palette, true};
    FrameTracker tracker;
    struct Step {
        const char* what;
        void (*change)(std::vector<std::uint8_t>&, Palette&);
        bool taken;
    };
    const Step steps[] = {
        {"a first frame, even all black", [](auto&, auto&) {}, true},
        {"the same again", [](auto&, auto&) {}, false},
        {"the last pixel", [](auto& p, auto&) { p.back() = WHITE; }, true},
        {"unchanged after it", [](auto&, auto&) {}, false},
        {"the first pixel", [](auto& p, auto&) { p.front() = LIGHT_RED; }, true},
        {"one palette channel only", [](auto&, auto& c) { c[BLACK].blue = 11; }, true},
        {"unchanged after that", [](auto&, auto&) {}, false},
        {"a change taken back", [](auto& p, auto&) { p.front() = BLACK; }, true},
    };
    for (const Step& step : steps) {
        step.change(pixels, palette);
        EXPECT_EQ(tracker.take_if_changed(frame), step.taken) << step.what;
        EXPECT_EQ(tracker.pixels(), pixels) << step.what;
        EXPECT_EQ(tracker.palette()[BLACK].blue, palette[BLACK].blue) << step.what;
    }
}

}  // namespace
}  // namespace kontur
