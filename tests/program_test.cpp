#include "app/program.h"

#include <gtest/gtest.h>

#include "support/example_input.h"
#include "support/session.h"

namespace kontur {
namespace {

using testing::run_session;
using testing::type_fields;

// M1 (0, 0), R1 1, M2 (0, 0), R2 1, R3 5: coincident centres, nothing solvable.
const std::string UNSOLVABLE =
    "key Enter\n" + type_fields({"0", "0", "1", "0", "0", "1", "5", "", "", "", "", "", ""});

TEST(NoSolution, ShowsItsThreeLinesAndAnswersOnlyNAndE) {
    const auto result =
        run_session(UNSOLVABLE + "shot none\nkey x\nkey Up\nshot after\nkey N\nshot entry\n");
    ASSERT_TRUE(result.finished);
    const auto& none = result.captures.at("none").pixels;
    EXPECT_EQ(testing::row_text(none.data(), 12).substr(27, 23), "Es gibt keine L\xC3\xB6sung !");
    EXPECT_EQ(read_cell_attribute(none.data(), 12, 28), 12);
    EXPECT_EQ(testing::row_text(none.data(), 14).substr(27, 19), "'E' -> Programmende");
    EXPECT_EQ(testing::row_text(none.data(), 15).substr(27, 22), "'N' -> Neue Berechnung");
    EXPECT_EQ(read_cell_attribute(none.data(), 14, 28), 14);
    EXPECT_EQ(read_cell_attribute(none.data(), 15, 28), 14);
    EXPECT_EQ(result.events, "shot none\nbeep\nbeep\nshot after\nshot entry\n");
    EXPECT_EQ(result.captures.at("after").pixels, none);
    EXPECT_NE(result.captures.at("entry").pixels, none);  // N started a new entry
}

TEST(NoSolution, EEndsTheProgramThroughTheExitSequence) {
    const auto result = run_session(UNSOLVABLE + "key e\n");
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(result.outcome.kind, RunOutcome::Kind::Exit);
    EXPECT_EQ(result.outcome.exit_status(), 0);
}

ProgramState state_with(float r3) {
    ProgramState state;
    state.input = testing::four_case_input();
    state.input.r3 = r3;
    state.input.sector_angle_2 = 90;
    state.display.sector_rad_1 = 60;
    state.display.sector_rad_2 = 90;
    return state;
}

TEST(Calculation, ConvertsSectorAnglesAndResetsTheSettings) {
    const struct {
        float degrees, radians;
    } cases[] = {{60, 1.047198f}, {90, 1.570796f}, {360, 6.283185f}, {0, 0}};
    for (const auto& c : cases) {
        ProgramState state = state_with(8);
        state.display.sector_rad_1 = c.degrees;
        state.display.display_mode = 1;
        state.display.zoom_solution = 2;
        run_calculation(state);
        EXPECT_NEAR(state.display.sector_rad_1, c.radians, 1e-6) << c.degrees;
        EXPECT_EQ(state.display.sector_rad_1, static_cast<float>(c.degrees * 3.14159265 / 180));
        EXPECT_EQ(state.display.display_mode, 0);
        EXPECT_EQ(state.display.zoom_solution, 0);
        EXPECT_EQ(state.display.view_margin, 7);
    }
    ProgramState state = state_with(8);
    run_calculation(state);
    const auto& v = state.display.view_window;
    EXPECT_EQ(v[1].left, 231);
    EXPECT_EQ(v[1].top, 8);
    EXPECT_EQ(v[2].left, 0);
    EXPECT_EQ(v[2].top, 248);
    EXPECT_EQ(v[3].left, 231);
    EXPECT_EQ(v[3].top, 248);
    EXPECT_EQ(v[3].width, 232);
}

TEST(Calculation, FlagsTheSolvedCases) {
    const struct {
        float r3;
        float mask;
        std::array<float, 4> solved;
        float count;
    } cases[] = {{8, 0, {1, 1, 1, 1}, 4}, {4, 14, {1, 0, 0, 0}, 1}, {2, 15, {0, 0, 0, 0}, 0}};
    for (const auto& c : cases) {
        ProgramState state = state_with(c.r3);
        run_calculation(state);
        EXPECT_EQ(state.results.no_solution_mask.value(), c.mask) << c.r3;
        EXPECT_EQ(state.results.case_solved, c.solved) << c.r3;
        EXPECT_EQ(state.results.solved_case_count, c.count) << c.r3;
    }
}

}  // namespace
}  // namespace kontur
