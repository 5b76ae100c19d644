// Many calculations through the whole result machinery: every page, W, 1 to 4,
// D on pages and enlargements, V. Nothing may fault (a non-finite position
// reaching the screen is a fault), and every solution's picture, labels
// included, stays inside its window.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "app/pages.h"
#include "app/program.h"
#include "calculation/calculation.h"
#include "drawing/case_views.h"
#include "drawing/detail/case_views.h"
#include "support/example_input.h"
#include "support/session.h"
#include "support/sweep_inputs.h"

namespace kontur {
namespace {

using testing::Circles;
using testing::EDGE_CIRCLES;
using testing::EDGE_R3;
using testing::random_thousandths;

// The values are matched by position, so this order must stay that of the members of ContourInput.
ContourInput input_of(const Circles& c, float r3, float s1, float s2,
                      std::array<float, 4> colours = testing::starting_colours()) {
    return {c.x1, c.y1, c.r1,       c.x2,       c.y2,       c.r2,      r3,
            s1,   s2,   colours[0], colours[1], colours[2], colours[3]};
}

// Names an input fully enough to repeat a failing calculation. The stream's default six
// significant digits are enough for values in thousandths up to 999.999.
std::string describe(const ContourInput& in) {
    std::ostringstream out;
    out << "M1 (" << in.x1 << ", " << in.y1 << ") R1 " << in.r1 << ", M2 (" << in.x2 << ", "
        << in.y2 << ") R2 " << in.r2 << ", R3 " << in.r3 << ", sectors " << in.sector_angle_1 << "/"
        << in.sector_angle_2 << ", colours " << in.contour_colour << " " << in.aux_line_colour
        << " " << in.centre_guard_colour << " " << in.point_guard_colour;
    return out.str();
}

// Every non-zero pixel of a picture drawn alone must lie inside its window;
// the caption rows above the window are the caption's.
void expect_inside(const Screen& screen, const PixelRect& window, const std::string& what) {
    // Counted and reported once per picture, so one misplaced line does not produce hundreds of
    // failures.
    int outside = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const auto row = static_cast<float>(y);
        // The eight rows above the window are skipped over the full screen width: for a window
        // whose top is 248, rows 240 to 247.
        if (row >= window.top - 8 && row < window.top)
            continue;
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            if (screen.pixel_at(x, y) == 0)
                continue;
            const auto column = static_cast<float>(x);
            // All four bounds belong to the window.
            if (column >= window.left && column <= window.right && row >= window.top &&
                row <= window.bottom)
                continue;
            ++outside;
        }
    }
    EXPECT_EQ(outside, 0) << what;
}

PixelRect window_of(const DisplaySettings& display, int view) {
    const ViewWindow& w = display.view_window[view];
    return window_bounds(w);
}

// Each solution of each solved case alone, in the top row, the bottom row and enlarged.
void check_pictures_stay_in_their_windows(const ProgramState& state, const std::string& what) {
    // The script is empty because the screen is only drawn on here and no key is read.
    testing::ScriptedScreen s("");
    for (int c = 0; c < CASE_COUNT; ++c) {
        if (state.results.case_solved[c] != 1)
            continue;
        const auto& solutions = state.results.case_solutions[c];
        for (const float slot : {1.0f, 2.0f, ZOOM_SHOWN}) {
            for (const float zoom : {1.0f, 2.0f}) {
                // Works on a copy, so the caller's state still has its own zoom setting when the
                // pages are shown afterwards.
                DisplaySettings display = state.display;
                display.zoom_solution = zoom;
                // Without this, pixels of the previous picture would be counted against the next
                // window.
                s.screen.clear_screen();
                const int page_row = slot == 2 ? 1 : 0;
                draw_case_views(s.screen, testing::built_font(), solutions[0], solutions[1],
                                ALL_CASES[c], zoom_state_of(slot), page_row, state.input, display);
                // Windows 0 and 1 are the top row, 2 and 3 the bottom row, with solution 2 on the
                // right: slot 2 with solution 2 gives 2 + 1 = 3. For the enlarged slot the row
                // goes unused.
                const int row = slot == 1 ? 0 : 2;
                const PixelRect window =
                    slot == ZOOM_SHOWN ? ENLARGED_WINDOW : window_of(display, row + (zoom == 2));
                expect_inside(s.screen, window,
                              what + ", case " + std::to_string(c) + ", slot " +
                                  std::to_string(slot) + ", solution " + std::to_string(zoom));
            }
        }
    }
}

// Enlarges each case in turn and returns with V, with D pressed on enlargements and on a page.
// Keys that do not act at that moment are part of the run: the last W and x follow a 4, so they
// meet an enlargement if case 4 is solved.
const char* const KEYS[] = {"W", "1", "D", "V", "2", "D", "V", "3", "V",
                            "4", "D", "V", "W", "D", "4", "W", "x"};

// One calculation and every key on its pages; returns false after a fault.
bool exercise(const ContourInput& input, bool check_windows) {
    testing::ScriptedScreen s("");
    ProgramState state;
    state.font = testing::built_font();
    state.input = input;
    // Must come before run_calculation, which turns the sector angles in the display settings from
    // degrees into radians.
    load_sector_degrees(input, state.display);
    const std::string what = describe(input);
    try {
        run_calculation(state);
        // With no case solved there are no pictures or result pages to go through; that counts as
        // a pass.
        if (state.results.no_solution_mask.has_every_case())
            return true;
        // Optional because it is slow: up to 4 cases x 3 slots x 2 solutions = 24 pictures, each
        // scanned over the whole screen.
        if (check_windows)
            check_pictures_stay_in_their_windows(state, what);
        show_results(s.screen, state);
        // Keys go straight to the command handler, so the empty keyboard script is not touched.
        for (const char* key : KEYS)
            dispatch_command(s.screen, state, key);
    } catch (const ScreenFault& fault) {
        // Reported together with the input that caused it. The false return makes callers stop at
        // the first fault, while a picture outside its window only records a failure and the sweep
        // goes on.
        ADD_FAILURE() << what << ": " << fault.what();
        return false;
    }
    return true;
}

const float EDGE_SECTORS[] = {0, 1, 179, 180, 181, 359, 360};

// The second sector completes the first to 360 degrees, so 1 is paired with 359. Windows are
// checked only for the even split of 180 and 180, which limits the pixel scans to one sector pair
// in seven.
TEST(Robustness, EdgeValueGrid) {
    for (const Circles& c : EDGE_CIRCLES)
        for (const float r3 : EDGE_R3)
            for (const float sector : EDGE_SECTORS)
                if (!exercise(input_of(c, r3, sector, 360 - sector), sector == 180))
                    return;
}

TEST(Robustness, EachColourSwitchedOff) {
    for (int off = 0; off < 4; ++off) {
        std::array<float, 4> colours = testing::starting_colours();
        // Attribute 0 is the background, so a contour or line in it leaves no visible pixel.
        colours[off] = 0;
        for (const Circles& c : EDGE_CIRCLES)
            if (!exercise(input_of(c, 8, 60, 90, colours), true))
                return;
    }
    EXPECT_TRUE(exercise(input_of(EDGE_CIRCLES[0], 8, 60, 90, {0, 0, 0, 0}), true));
}

// Seeded random inputs over the whole accepted ranges, in slices so that
// they run in parallel.
class RandomInputs : public ::testing::TestWithParam<int> {};

TEST_P(RandomInputs, NeverFaultAndStayInTheirWindows) {
    // The seed depends only on the slice number, so a failing slice meets the same inputs again
    // when it is rerun with the same standard library.
    std::mt19937 random(static_cast<unsigned>(1000 + GetParam()));
    std::uniform_int_distribution<int> angle(0, 360), colour(0, 15), scale(0, 3);
    for (int i = 0; i < 250; ++i) {
        // Mix of scales so that small, medium and extreme pictures all occur.
        const float limits[] = {5, 50, 500, 999.999f};
        const float limit = limits[scale(random)];
        // Braces evaluate their values from left to right, so the draws are taken in a fixed
        // order; function arguments would not guarantee that.
        ContourInput in{random_thousandths(random, limit),  random_thousandths(random, limit),
                        random_thousandths(random, limit),  random_thousandths(random, limit),
                        random_thousandths(random, limit),  random_thousandths(random, limit),
                        random_thousandths(random, limit),  static_cast<float>(angle(random)),
                        static_cast<float>(angle(random)),  static_cast<float>(colour(random)),
                        static_cast<float>(colour(random)), static_cast<float>(colour(random)),
                        static_cast<float>(colour(random))};
        // Every fifth input gets the slow window check, 50 of the 250 in a slice.
        if (!exercise(in, i % 5 == 0))
            return;
    }
}

// The end of the range is excluded: slices 0 to 11, together 3000 inputs.
INSTANTIATE_TEST_SUITE_P(Slices, RandomInputs, ::testing::Range(0, 12));

}  // namespace
}  // namespace kontur
