/*
 * Drives the program from scripted key presses and checks what comes out: captured screens, the
 * event log, the exit outcome and the calls made to an observer. The session tests start from an
 * input that has no solution and look at the page that answers it. The observer test runs the
 * whole program until its script is used up and compares one log string. The calculation tests
 * skip screen and keyboard: they build a state by hand, pass it to run_calculation and read the
 * results from the same state.
 */
#include "app/program.h"

#include <gtest/gtest.h>

#include "app/pages.h"
#include "entry/data_entry.h"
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
    // An assertion, not an expectation: the captures read below exist only if the script got as
    // far as its shot lines.
    ASSERT_TRUE(result.finished);
    const auto& none = result.captures.at("none").pixels;
    // row_text returns UTF-8 and substr counts bytes: the text fills 22 cells but takes 23 bytes,
    // as the o umlaut needs two. Offset 27 is column 28, the column cell_attribute is asked for
    // below.
    EXPECT_EQ(testing::row_text(none.data(), 12).substr(27, 23), "Es gibt keine L\xC3\xB6sung !");
    EXPECT_EQ(testing::cell_attribute(none.data(), 12, 28), 12);
    EXPECT_EQ(testing::row_text(none.data(), 14).substr(27, 19), "'E' -> Programmende");
    EXPECT_EQ(testing::row_text(none.data(), 15).substr(27, 22), "'N' -> Neue Berechnung");
    EXPECT_EQ(testing::cell_attribute(none.data(), 14, 28), 14);
    EXPECT_EQ(testing::cell_attribute(none.data(), 15, 28), 14);
    // The two beeps answer x and Up; N is accepted without one.
    EXPECT_EQ(result.events, "shot none\nbeep\nbeep\nshot after\nshot entry\n");
    EXPECT_EQ(result.captures.at("after").pixels, none);
    EXPECT_NE(result.captures.at("entry").pixels, none);  // N started a new entry
}

TEST(NoSolution, EEndsTheProgramThroughTheExitSequence) {
    const auto result = run_session(UNSOLVABLE + "key e\n");
    // finished is false because the program ended itself on the key, before it could ask for input
    // beyond the script.
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(result.outcome.kind, RunOutcome::Kind::Exit);
    EXPECT_EQ(result.outcome.exit_status(), 0);
}

// Records what the program tells its observer, one line per call.
struct RecordingObserver : RunObserver {
    std::string log;
    ContourInput values;
    void title_shown() override { log += "title\n"; }
    void entry_at(int field, const ContourInput& entered, int entered_count) override {
        log += "field " + std::to_string(field) + " of " + std::to_string(entered_count) + "\n";
        // Overwritten on each call, so after a run it holds what the last entry screen was given.
        values = entered;
    }
    void results_shown(const ProgramState& state) override {
        log += "results " + command_keys_acting(state) + "\n";
    }
};

// Builds the log lines expected for fields from to to, both included. On a first visit the entered
// count grows with the field ("field 2 of 2"); on a later visit all values are already there, so
// the count stays at ENTRY_FIELD_COUNT.
std::string fields_told(int from, int to, bool first_visit) {
    std::string log;
    for (int field = from; field <= to; ++field)
        log += "field " + std::to_string(field) + " of " +
               std::to_string(first_visit ? field : ENTRY_FIELD_COUNT) + "\n";
    return log;
}

// The observer hears of every screen before the program waits on it, with the
// values as they stand and the keys the page takes.
TEST(Observer, HearsOfTheTitleEveryFieldAndEveryPageDrawn) {
    testing::ScriptedScreen s("key Space\n" + type_fields(testing::FOUR_CASE_FIELDS) +
                              "key 3\nkey x\nkey V\nkey W\nkey N\nkey Enter\ntype 45\n");
    RecordingObserver observer;
    // The script ends inside field 1, after 45 is typed but not confirmed with Enter. The next
    // wait for a key then throws ScriptFinished, which is the expected way out of this run.
    EXPECT_THROW(
        run_program(s.screen, RunStart{{std::string(KONTUR_BUILD_DIR) + "/ALPHAW.WRT"}, observer}),
        ScriptFinished);
    EXPECT_EQ(observer.log, "title\n" + fields_told(0, ENTRY_FIELD_COUNT, true) +
                                "results DW1234\n"  // the first page of four cases
                                "results DV\n"      // 3 enlarges, x is refused, V returns
                                "results DW1234\n"
                                "results DW1234\n" +  // the second page
                                fields_told(0, 1, false));
    // The second visit offers the values of the first, sector angles in degrees.
    EXPECT_EQ(observer.values.r3, 8);
    EXPECT_EQ(observer.values.sector_angle_1, ContourInput{}.sector_angle_1);
}

// The sector_rad fields are filled with degrees here, since run_calculation converts them to
// radians in place. A state is therefore good for one run; the tests build a new one for each
// case.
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
        // Exact equality fixes the arithmetic too: the product is formed in double with this value
        // of pi and rounded to float once.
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
    // The mask has one bit for each unsolved case: with R3 4 only the first case is solved, so the
    // others give 2 + 4 + 8 = 14.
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
