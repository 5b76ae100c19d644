#include "present/frame_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "support/session.h"

namespace kontur {
namespace {

// A device that presents on every poll redraws only when the picture or the
// palette has changed since the frame it last took, as the Screen's change
// count tells.
TEST(FrameTracker, TakesTheFirstFrameAndThenOnlyChangedOnes) {
    testing::ScriptedScreen s("");
    Screen& screen = s.screen;
    FrameTracker tracker;
    struct Step {
        const char* what;
        void (*change)(Screen&);
        bool taken;
    };
    const Step steps[] = {
        {"a first frame, even all black", [](Screen&) {}, true},
        {"the same again", [](Screen&) {}, false},
        {"the last pixel",
         [](Screen& on) {
             on.draw_line(SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1,
                          WHITE);
         },
         true},
        {"unchanged after it", [](Screen&) {}, false},
        {"the first pixel", [](Screen& on) { on.draw_line(0, 0, 0, 0, LIGHT_RED); }, true},
        {"one palette channel only", [](Screen& on) { on.set_palette(BLACK, 0, 0, 11); }, true},
        {"unchanged after that", [](Screen&) {}, false},
        {"the cursor and the text colour only",
         [](Screen& on) {
             on.locate(3, 3);
             on.set_text_colour(YELLOW);
         },
         false},
        {"a change taken back", [](Screen& on) { on.draw_line(0, 0, 0, 0, BLACK); }, true},
    };
    for (const Step& step : steps) {
        step.change(screen);
        EXPECT_EQ(tracker.take_if_changed(screen.frame()), step.taken) << step.what;
    }
}

// A device that presents like the window does, only when the change count moved,
// and notes any wait at which the picture it shows is not the screen's.
class TrackingDevice : public ScriptDevice {
  public:
    using ScriptDevice::ScriptDevice;
    void present(const Frame& frame) override {
        ScriptDevice::present(frame);
        const std::size_t size = SCREEN_WIDTH * SCREEN_HEIGHT;
        if (tracker_.take_if_changed(frame)) {
            shown_.assign(frame.pixels, frame.pixels + size);
            palette_ = *frame.palette;
            return;
        }
        ++skipped;
        const bool same_palette =
            std::equal(palette_.begin(), palette_.end(), frame.palette->begin(),
                       [](const PaletteEntry& a, const PaletteEntry& b) {
                           return a.red == b.red && a.green == b.green && a.blue == b.blue;
                       });
        if (!same_palette || !std::equal(shown_.begin(), shown_.end(), frame.pixels))
            ++stale;
    }
    int skipped = 0;
    int stale = 0;

  private:
    FrameTracker tracker_;
    std::vector<std::uint8_t> shown_;
    Palette palette_{};
};

TEST(FrameTracker, AWholeSessionNeverShowsAStalePicture) {
    std::istringstream in(testing::every_change_session());
    std::ostringstream events;
    TrackingDevice device(parse_script(in), "", events);
    Screen screen(device);
    const RunOutcome outcome = run_program(screen, {std::string(KONTUR_BUILD_DIR) + "/ALPHAW.WRT"});
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exit) << events.str();
    EXPECT_EQ(device.stale, 0);
    EXPECT_GT(device.skipped, 0);  // the refused keys leave the picture as it is
}

}  // namespace
}  // namespace kontur
