// Which rows a device redraws: exactly those that changed, so that a device
// drawing only them always shows the Screen's picture.
#include "present/changed_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "support/session.h"

namespace kontur {
namespace {

// Plain pairs compare with == and print readably in a failure. The second number is the row after
// the band's last, so {5, 7} stands for rows 5 and 6.
std::vector<std::pair<int, int>> pairs_of(const std::vector<RowBand>& bands) {
    std::vector<std::pair<int, int>> pairs;
    for (const RowBand& band : bands)
        pairs.emplace_back(band.first, band.end);
    return pairs;
}

TEST(ChangedRows, GivesTheBandsOfRowsThatDifferFromTheFrameTakenLast) {
    testing::ScriptedScreen s("");
    Screen& screen = s.screen;
    ChangedRows changed;
    const std::vector<std::pair<int, int>> ALL = {{0, SCREEN_HEIGHT}};
    struct Step {
        const char* what;
        void (*change)(Screen&, ChangedRows&);
        std::vector<std::pair<int, int>> bands;
    };
    // The steps share one Screen and one ChangedRows, so each is judged against the frame the step
    // before it handed over. Their order matters: "the same again" gives no bands only because the
    // first step has just taken that frame.
    const Step steps[] = {
        {"a first frame, even all black", [](Screen&, ChangedRows&) {}, ALL},
        {"the same again", [](Screen&, ChangedRows&) {}, {}},
        {"two rows together and one apart",
         [](Screen& on, ChangedRows&) {
             on.draw_line(10, 5, 10, 6, WHITE);
             on.draw_line(0, SCREEN_HEIGHT - 1, 0, SCREEN_HEIGHT - 1, WHITE);
         },
         {{5, 7}, {SCREEN_HEIGHT - 1, SCREEN_HEIGHT}}},
        {"a pixel drawn again in its own colour",
         [](Screen& on, ChangedRows&) { on.draw_line(10, 5, 10, 5, WHITE); },
         {}},
        {"the palette", [](Screen& on, ChangedRows&) { on.set_palette(BLACK, 0, 0, 11); }, ALL},
        {"forgotten", [](Screen&, ChangedRows& rows) { rows.forget(); }, ALL},
        {"a change taken back",
         [](Screen& on, ChangedRows&) { on.draw_line(10, 5, 10, 6, BLACK); },
         {{5, 7}}},
    };
    for (const Step& step : steps) {
        step.change(screen, changed);
        EXPECT_EQ(pairs_of(changed.take(screen.frame())), step.bands) << step.what;
    }
}

// A device that, like the window, redraws only the rows given, and notes any
// wait at which what it shows is not the Screen's picture.
class RowDevice : public ScriptDevice {
  public:
    using ScriptDevice::ScriptDevice;
    void present(const Frame& frame) override {
        ScriptDevice::present(frame);
        for (const RowBand& band : changed_.take(frame)) {
            // Rows lie one after another at one byte a pixel, so the band {5, 7} copies 2 *
            // SCREEN_WIDTH bytes from offset 5 * SCREEN_WIDTH.
            const std::size_t first = static_cast<std::size_t>(band.first) * SCREEN_WIDTH;
            const std::size_t end = static_cast<std::size_t>(band.end) * SCREEN_WIDTH;
            std::memcpy(shown_.data() + first, frame.pixels + first, end - first);
            redrawn += band.end - band.first;
        }
        ++presents;
        // Compares the whole picture, not just the rows copied, so a changed row that take() left
        // out is noticed here. The palette is not part of the comparison.
        if (std::memcmp(shown_.data(), frame.pixels, shown_.size()) != 0)
            ++stale;
    }
    int presents = 0, redrawn = 0, stale = 0;

  private:
    ChangedRows changed_;
    std::vector<std::uint8_t> shown_ = std::vector<std::uint8_t>(SCREEN_WIDTH * SCREEN_HEIGHT);
};

TEST(ChangedRows, AWholeSessionDrawnRowByRowNeverShowsAStalePicture) {
    std::istringstream in(testing::every_change_session());
    std::ostringstream events;
    RowDevice device(parse_script(in), "", events);
    Screen screen(device);
    // The counts below speak for the whole session only if it ran through to its exit.
    const RunOutcome outcome = run_program(screen, {std::string(KONTUR_BUILD_DIR) + "/ALPHAW.WRT"});
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exit) << events.str();
    // This alone would also hold if take() gave every row each time. The bound after it rules that
    // out: 100 presents must redraw fewer than 25 screens' worth of rows.
    EXPECT_EQ(device.stale, 0);
    // Typing into a field redraws a text row, not the screen.
    EXPECT_LT(device.redrawn, device.presents * SCREEN_HEIGHT / 4);
}

}  // namespace
}  // namespace kontur
