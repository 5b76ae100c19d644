/*
 * Drives the program through scripted sessions on a fake screen and checks what its result pages
 * draw. A test joins a script that types a calculation with the keys under test, lets run_session
 * play it, and compares the captured pictures with frames, glyph text and other captures. The
 * session's event list shows which keys were refused, since it records beeps and keyboard flushes
 * in order beside the shots. The helpers work on whole-screen pixel arrays with inclusive
 * rectangles, so expected and actual pictures share one set of coordinates. The last test instead
 * runs the program with an observer and compares the panel lines it reports with the pixels.
 */
#include "app/pages.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/program.h"
#include "support/example_input.h"
#include "support/pictures.h"
#include "support/session.h"

namespace kontur {
namespace {

using testing::glyph_lines_alone;
using testing::Pixels;
using testing::run_session;
using testing::ScriptedScreen;
using testing::SessionResult;
using testing::type_fields;

// Leaves the title and types one calculation: M1 (0, 0), M2 (10, 0), the
// radii given, sector angles and colours kept.
std::string calculation(const char* r1, const char* r2, const char* r3) {
    // The thirteen fields go in the order of the input form, not of the parameters: R1 stands
    // between M1 and M2, and R2 and R3 follow M2. The result ends its last line, so the tests
    // append further script lines directly.
    return "key Enter\n" + type_fields({"0", "0", r1, "10", "0", r2, r3, "", "", "", "", "", ""});
}
// Works out as R1 = R2 = 2 and R3 = 8 with the centres 10 apart, so the third centre lies 8 + 2 =
// 10 or 8 - 2 = 6 from each given centre. The coordinates expected below follow from these
// distances.
const std::string FOUR_CASES = "key Enter\n" + type_fields(testing::FOUR_CASE_FIELDS);
// Only Opposite can be solved: its distances 4 + 2 and 4 + 2 add up to 12 and span the 10 between
// the centres. With one difference they reach 6 + 2 = 8, with two only 2 + 2 = 4.
const std::string ONE_CASE = calculation("2", "2", "4");
// Opposite, Between1 and Between2 solvable; SameSide is not.
const std::string THREE_CASES = calculation("1", "3", "6.5");

// The literal is split after the escape because a hex escape takes in every hex digit that
// follows, and the "be" of the next letters would be read as part of it. "L\x94sungen" further
// down needs no split, since s is not a hex digit.
const std::string OPPOSITE =
    "Gegen\x81"
    "berliegende Kreise";
const std::string SAME_SIDE = "Gleichliegende Kreise";
const std::string BETWEEN_1 = "Zwischenliegende Kreise 1";
const std::string BETWEEN_2 = "Zwischenliegende Kreise 2";

// A full screen of colour 0, so that same_region can check that an area is empty with the
// coordinates used for the captured picture.
const Pixels BLANK = Pixels(SCREEN_WIDTH * SCREEN_HEIGHT, 0);

// Whether the rectangle holds exactly what the other picture holds there.
::testing::AssertionResult same_region(const Pixels& actual, const Pixels& expected, int left,
                                       int top, int right, int bottom) {
    // Both edges are inclusive and nothing is clipped, so the rectangle must lie on the screen.
    // The scan runs row by row and stops at the first difference, which names the topmost
    // differing pixel.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (actual[y * SCREEN_WIDTH + x] != expected[y * SCREEN_WIDTH + x])
                return ::testing::AssertionFailure() << "differs at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

// A line of glyph text at (x, y): its cells and their underline, nothing else.
::testing::AssertionResult shows_text(const Pixels& pixels, float x, float y,
                                      const std::string& text, bool underline = false) {
    // Each character advances 6 pixels. Three characters at x 485 give a right edge of 485 + 18 +
    // 1 = 504, and the left edge is 484, so a stray pixel just beside the text fails too.
    const int right = static_cast<int>(x) + 6 * static_cast<int>(text.size()) + 1;
    // The expected picture holds this one line alone. Seven rows are compared, so a line that
    // should not be underlined fails if it is.
    return same_region(pixels, glyph_lines_alone({{x, y, text, underline}}),
                       static_cast<int>(x) - 1, static_cast<int>(y), right, static_cast<int>(y) + 6)
           << " for \"" << text << "\" at y " << y;
}

// The caption band above a row of views, left of the panel: only the caption.
::testing::AssertionResult caption_band(const Pixels& pixels, int y, const std::string& caption) {
    // Covers eight rows from y, up to the row above the view frames, and the full width left of
    // the panel. Anything left over from an earlier, longer caption makes it fail.
    return same_region(pixels, glyph_lines_alone({{1, static_cast<float>(y), caption, true}}), 0, y,
                       469, y + 7)
           << " in the band at y " << y;
}

// Where a two-glyph label stands inside the rectangle, drawn on clear ground.
std::optional<std::pair<int, int>> find_label(const Pixels& pixels, const std::string& label,
                                              int left, int top, int right, int bottom) {
    // The label is drawn once at the origin and then slid over the search area as an 11 by 5
    // pattern: two characters, the first advancing 6 pixels and the second 5 wide.
    const Pixels glyphs = glyph_lines_alone({{0, 0, label}});
    // The pattern must fit inside the rectangle entirely, hence y + 4 and x + 10 against the
    // inclusive edges.
    for (int y = top; y + 4 <= bottom; ++y)
        for (int x = left; x + 10 <= right; ++x) {
            // Background pixels count as well as glyph pixels, so a label with a contour line
            // running through it is not found. The flag also ends both inner loops at the first
            // mismatch.
            bool same = true;
            for (int dy = 0; dy < 5 && same; ++dy)
                for (int dx = 0; dx < 11 && same; ++dx)
                    same =
                        pixels[(y + dy) * SCREEN_WIDTH + x + dx] == glyphs[dy * SCREEN_WIDTH + dx];
            if (same)
                return std::pair{x, y};
        }
    return std::nullopt;
}

// The three rings of a view frame: 12, 14, 12, checked at corners and mid-sides.
void expect_frame(const Pixels& pixels, int left, int top, int right, int bottom) {
    // The two 12s are the outer and inner ring, with 14 between them. The loop index is both the
    // colour's index and the inset in pixels.
    const int colours[3] = {12, 14, 12};
    for (int ring = 0; ring < 3; ++ring) {
        const int l = left + ring, t = top + ring, r = right - ring, b = bottom - ring;
        const int mx = (l + r) / 2, my = (t + b) / 2;
        // Eight spots a ring are enough to fix its position and colour; a gap elsewhere on a side
        // would not be noticed.
        const std::pair<int, int> spots[] = {{l, t},  {r, t},  {l, b},  {r, b},
                                             {mx, t}, {mx, b}, {l, my}, {r, my}};
        for (auto [x, y] : spots)
            EXPECT_EQ(pixels[y * SCREEN_WIDTH + x], colours[ring])
                << "ring " << ring << " of (" << left << ", " << top << ") at " << x << ", " << y;
    }
}

// Returns a reference into result, so result must be a named object that outlives it. A name that
// was never shot makes at() throw, which fails the test.
const Pixels& shot(const SessionResult& result, const std::string& name) {
    return result.captures.at(name).pixels;
}

// The page is two rows of 240 pixels, each a caption band of 8 and a frame of 232. Neighbouring
// frames share column 231, where both outer rings have the same colour.
TEST(Pages, FirstPageShowsTwoFramedCasesAndThePanel) {
    const auto result = run_session(FOUR_CASES + "shot page\n");
    ASSERT_TRUE(result.finished);
    const Pixels& page = shot(result, "page");
    EXPECT_TRUE(caption_band(page, 0, OPPOSITE));
    EXPECT_TRUE(caption_band(page, 240, SAME_SIDE));
    expect_frame(page, 0, 8, 231, 239);
    expect_frame(page, 231, 8, 462, 239);
    expect_frame(page, 0, 248, 231, 479);
    expect_frame(page, 231, 248, 462, 479);
    // A selection of panel lines, not the whole panel. M3 follows from the input: 10 from both
    // centres gives X = 5 and Y = sqrt(100 - 25) = 8.660. M6 is 6 from both, so its Y is -sqrt(36
    // - 25) = -3.317.
    const struct {
        float x, y;
        const char* text;
        bool underline;
    } lines[] = {
        {475, 16, "Eingegebene Werte", true},
        {509, 40, "X  =     0.000", false},
        {485, 56, "    R1 =     2.000", false},
        {509, 81, "X  =    10.000", false},
        {485, 122, "    R3 =     8.000", false},
        {475, 142, "Berechnete Werte", true},
        {485, 156, "M3:", false},
        {509, 156, "X  =     5.000", false},
        {509, 164, "Y  =     8.660", false},
        {509, 218, "Y  =    -8.660", false},
        {485, 318, "M6:", false},
        {509, 326, "Y  =    -3.317", false},
        {475, 378, "Funktionen", true},
        {475, 400, "'W' -> Weitere L\x94sungen", false},
        {475, 465, "'4' -> Bild unten rechts", false},
    };
    for (const auto& line : lines)
        EXPECT_TRUE(shows_text(page, line.x, line.y, line.text, line.underline));
}

TEST(Pages, WAlternatesBetweenThePagesOfFourCases) {
    // The key is sent once in lower and once in upper case, and both must page. The exact event
    // list shows that neither beeped.
    const auto result =
        run_session(FOUR_CASES + "shot first\nkey w\nshot second\nkey W\nshot third\n");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.events, "shot first\nshot second\nshot third\n");
    const Pixels& second = shot(result, "second");
    EXPECT_TRUE(caption_band(second, 0, BETWEEN_1));
    EXPECT_TRUE(caption_band(second, 240, BETWEEN_2));
    expect_frame(second, 0, 248, 231, 479);
    // Between1 puts the centre 10 from M1 and 6 from M2, so X = (100 - 36 + 100) / 20 = 8.2.
    // Between2 swaps the distances and gives (36 - 100 + 100) / 20 = 1.8.
    EXPECT_TRUE(shows_text(second, 509, 156, "X  =     8.200"));  // M3 of Between1
    EXPECT_TRUE(shows_text(second, 509, 318, "X  =     1.800"));  // M6 of Between2
    // The whole screen is compared, so paging on from the last page must restore the first one
    // completely, panel included.
    EXPECT_EQ(shot(result, "third"), shot(result, "first"));
}

TEST(Pages, ThreeCasesAlternateBetweenTwoAndOne) {
    // Key 3 is pressed on the second page, whose bottom row is empty. It must beep there and leave
    // the paging state alone, so that the next W still leads back to the first page.
    const auto result =
        run_session(THREE_CASES + "shot first\nkey W\nshot second\nkey 3\nkey W\nshot third\n");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.events, "shot first\nshot second\nbeep\nshot third\n");
    const Pixels& first = shot(result, "first");
    EXPECT_TRUE(caption_band(first, 0, OPPOSITE));
    // SameSide has no solution here (5.5 + 3.5 is less than 10) and leaves no gap: Between1 moves
    // up into the bottom row of the first page.
    EXPECT_TRUE(caption_band(first, 240, BETWEEN_1));
    EXPECT_TRUE(shows_text(first, 475, 400, "'W' -> Weitere L\x94sungen"));
    const Pixels& second = shot(result, "second");
    EXPECT_TRUE(caption_band(second, 0, BETWEEN_2));
    // The second page holds a single case, so the bottom half must be cleared of the previous
    // page's views.
    EXPECT_TRUE(same_region(second, BLANK, 0, 240, 469, 479));
    EXPECT_EQ(shot(result, "third"), first);
}

TEST(Pages, OneCaseOffersNeitherPagingNorTheBottomRow) {
    // W, 3 and 4 each beep: there is no second page to turn to and no bottom row to enlarge. The
    // shot afterwards shows that the three refusals drew nothing.
    const auto result = run_session(ONE_CASE + "shot page\nkey W\nkey 3\nkey 4\nshot after\n");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.events, "shot page\nbeep\nbeep\nbeep\nshot after\n");
    const Pixels& page = shot(result, "page");
    EXPECT_EQ(shot(result, "after"), page);
    EXPECT_TRUE(caption_band(page, 0, OPPOSITE));
    // Nothing below the top row, left of the panel.
    EXPECT_TRUE(same_region(page, BLANK, 0, 240, 469, 479));
    // The legend closes up: no W line, and it ends with key 2.
    EXPECT_TRUE(shows_text(page, 475, 284, "'D' -> Darstellungsart"));
    EXPECT_TRUE(shows_text(page, 475, 292, "'N' -> Neue Berechnung"));
    EXPECT_TRUE(shows_text(page, 475, 333, "'2' -> Bild oben rechts"));
    // The last legend line at y 333 takes rows 333 to 339, so the panel must be empty from row 340
    // on.
    EXPECT_TRUE(same_region(page, BLANK, 470, 340, 639, 479));
}

// Each key enlarges its view, caption above, labels of the view it enlarges.
TEST(Pages, EnlargementKeepsTheLabelsOfItsView) {
    // The labels go with the place on the page and not with the case: key n shows M(n + 2), S(2n -
    // 1) and S(2n). Key 4 therefore gives M6, S7 and S8 on both pages, though the captions differ.
    const struct {
        std::string script;
        const char* key;
        std::string caption;
        std::vector<std::string> labels, absent;
    } cases[] = {
        {FOUR_CASES, "1", OPPOSITE, {"M3", "S1", "S2"}, {"M4", "S3", "S4"}},
        {FOUR_CASES, "2", OPPOSITE, {"M4", "S3", "S4"}, {"M3", "S1", "S2"}},
        {FOUR_CASES, "3", SAME_SIDE, {"M5", "S5", "S6"}, {"M3", "M6"}},
        {FOUR_CASES, "4", SAME_SIDE, {"M6", "S7", "S8"}, {"M3", "M5", "S5"}},
        {FOUR_CASES + "key W\n", "4", BETWEEN_2, {"M6", "S7", "S8"}, {"M3", "M5", "S5"}},
        {ONE_CASE, "2", OPPOSITE, {"M4", "S3", "S4"}, {"M3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption + " key " + c.key);
        // Every row gets a session of its own, so no enlargement starts from the state another one
        // left.
        const auto result = run_session(c.script + "key " + c.key + "\nshot zoom\n");
        ASSERT_TRUE(result.finished);
        // A refused key would leave the page on the screen; this check tells that apart from an
        // enlargement drawn wrongly.
        EXPECT_EQ(result.events.find("beep"), std::string::npos);
        const Pixels& zoom = shot(result, "zoom");
        EXPECT_TRUE(caption_band(zoom, 0, c.caption));
        expect_frame(zoom, 0, 8, 462, 470);
        for (const std::string& label : c.labels) {
            // The search area 3 to 459 by 11 to 467 is the inside of the frame, without its three
            // rings.
            EXPECT_TRUE(find_label(zoom, label, 3, 11, 459, 467)) << label;
            // Centre first, then the point on circle 1 (odd S), then on circle 2.
            const float y = label[0] == 'M' ? 156 : (label[1] - '0') % 2 == 1 ? 172 : 188;
            // S5 is odd and belongs at y 172, S6 at 188 and M5 at 156.
            EXPECT_TRUE(shows_text(zoom, 485, y, label + ":"));
        }
        for (const std::string& label : c.absent)
            EXPECT_FALSE(find_label(zoom, label, 3, 11, 459, 467)) << label;
        // Only the enlarged solution is listed, then the legend with V.
        EXPECT_TRUE(shows_text(zoom, 475, 216, "Funktionen", true));
        EXPECT_TRUE(shows_text(zoom, 475, 230, "'D' -> Darstellungsart"));
        EXPECT_TRUE(shows_text(zoom, 475, 238, "'N' -> Neue Berechnung"));
        EXPECT_TRUE(shows_text(zoom, 475, 254, "'V' -> Verkleinerung"));
        EXPECT_TRUE(same_region(zoom, BLANK, 470, 262, 639, 479));
    }
}

TEST(Pages, DRedrawsTheEnlargementAndVReturnsToThePage) {
    // Starts on the second page on purpose: V must go back to the page the enlargement came from,
    // and a return to the first page would show up in the last comparison.
    const auto result = run_session(FOUR_CASES +
                                    "key W\nshot page\nkey 4\nshot zoom\nkey d\nshot other\n"
                                    "key D\nshot again\nkey v\nshot back\n");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.events.find("beep"), std::string::npos);
    const Pixels& zoom = shot(result, "zoom");
    const Pixels& other = shot(result, "other");
    // Without this check a D that did nothing would pass, since the later shots would be equal as
    // well.
    EXPECT_NE(other, zoom);
    EXPECT_TRUE(caption_band(other, 0, BETWEEN_2));
    expect_frame(other, 0, 8, 462, 470);
    EXPECT_TRUE(find_label(other, "M6", 3, 11, 459, 467));
    // Starts at column 463, just right of the frame, so only the drawing may change with the mode
    // while the listed values stay.
    EXPECT_TRUE(same_region(other, zoom, 463, 0, 639, 479));  // the same panel
    // Two presses of D come back to the starting mode, with pixels identical to the first
    // enlargement.
    EXPECT_EQ(shot(result, "again"), zoom);
    EXPECT_EQ(shot(result, "back"), shot(result, "page"));
}

TEST(Pages, DRedrawsThePageInTheOtherMode) {
    const auto result =
        run_session(FOUR_CASES + "shot page\nkey d\nshot other\nkey d\nshot again\n");
    ASSERT_TRUE(result.finished);
    const Pixels& page = shot(result, "page");
    const Pixels& other = shot(result, "other");
    // The mode must change something in the views; the checks after it pin the captions and the
    // panel, which must not change.
    EXPECT_NE(other, page);
    EXPECT_TRUE(caption_band(other, 0, OPPOSITE));
    EXPECT_TRUE(caption_band(other, 240, SAME_SIDE));
    EXPECT_TRUE(same_region(other, page, 463, 0, 639, 479));
    EXPECT_EQ(shot(result, "again"), page);
}

// A refused key empties the keyboard, beeps once and changes nothing.
TEST(Pages, RefusedKeysBeepAndLeaveTheScreen) {
    // With R3 = 5, Opposite has distances 6 + 8 and Between2 has 4 + 8, both more than 10.
    // Between1 reaches only 6 + 2 and SameSide 4 + 2. Two cases fill one page, so W has nowhere to
    // go.
    const std::string TWO_CASES = calculation("1", "3", "5");  // Opposite and Between2
    // The same key can be valid in one state and refused in another: 1 to 4 and W work on a page
    // of four cases but not while a view is enlarged, and V is refused on a page.
    const struct {
        const char* name;
        std::string state;
        const char* key;
    } cases[] = {
        {"page", FOUR_CASES, "x"},
        {"page", FOUR_CASES, "v"},
        {"page", FOUR_CASES, "5"},
        {"page", FOUR_CASES, "Up"},
        {"page", FOUR_CASES, "F1"},
        {"two cases", TWO_CASES, "w"},
        {"one case", ONE_CASE, "4"},
        {"zoom 4", FOUR_CASES + "key 4\n", "w"},
        {"zoom 4", FOUR_CASES + "key 4\n", "1"},
        {"zoom 2", FOUR_CASES + "key 2\n", "3"},
        {"zoom 3", FOUR_CASES + "key 3\n", "2"},
        {"zoom 1", FOUR_CASES + "key 1\n", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", key " + c.key);
        // Keys typed ahead after the refused one are discarded before the beep.
        const auto result =
            run_session(c.state + "shot before\nkey " + c.key + "\nahead 12\nshot after\n");
        ASSERT_TRUE(result.finished);
        // Cuts off the events of the setup keys, so the same tail is expected for every state.
        const std::string tail = result.events.substr(result.events.find("shot before"));
        // The flush counts the two characters typed ahead, 1 and 2. Were they kept, they would be
        // handled after the beep and could enlarge a view before the second shot.
        EXPECT_EQ(tail, "shot before\nflush 2\nbeep\nshot after\n");
        EXPECT_EQ(shot(result, "after"), shot(result, "before"));
    }
}

// Keys typed ahead after a shot are in the buffer before the next scripted key:
// the first of them is refused and the flush before its beep takes the rest.
TEST(Pages, KeysTypedAheadAfterAShotComeBeforeTheNextKey) {
    const auto result = run_session(FOUR_CASES + "shot page\nahead x12\nkey 1\nshot zoom\n");
    ASSERT_TRUE(result.finished);
    // Of x12 only x is read as a key, so the flush takes two characters and not three. The
    // scripted key 1 comes later, survives the flush and enlarges the view.
    EXPECT_EQ(result.events, "shot page\nflush 2\nbeep\nshot zoom\n");
    EXPECT_NE(shot(result, "zoom"), shot(result, "page"));
}

// The mirror solutions of a case show sectors of the same size: here circle 1
// touches at an angle whose text begins like its sector end's, and must still
// get its 70 degree sector, not an arc of nearly a whole turn.
TEST(Pages, MirrorViewsShowSectorsOfTheSameSize) {
    // Both sector angles are typed as 70; the three radii are 10 and the second centre lies off
    // the axes.
    const auto result = run_session(
        "key Enter\n" +
        type_fields({"0", "0", "10", "19.705", "19.751", "10", "10", "70", "70", "", "", "", ""}) +
        "shot page\n");
    ASSERT_TRUE(result.finished);
    const Pixels& page = shot(result, "page");
    // Counts the pixels of colour 15 inside a view, without the frame rings: rows 11 to 236, and
    // columns 3 to 228 or 234 to 459 for the left and right view.
    const auto contour_pixels = [&page](int left, int right) {
        int count = 0;
        for (int y = 11; y <= 236; ++y)
            for (int x = left; x <= right; ++x)
                count += page[y * SCREEN_WIDTH + x] == 15;
        return count;
    };
    const int view_1 = contour_pixels(3, 228), view_2 = contour_pixels(234, 459);
    // The two views may differ by a tenth, as mirrored arcs need not light the same number of
    // pixels. A sector drawn as nearly a whole turn goes far beyond that.
    EXPECT_NEAR(view_2, view_1, view_1 / 10) << "contour pixels in views 1 and 2";
}

// The panel's lines as the page gives them are the lines it drew, on every kind of page.
TEST(Pages, ShownPanelLinesAreThoseDrawn) {
    // Keeps the panel lines of each results_shown call in order. The texts are copied into strings
    // because the panel they are viewed in ends with the call.
    struct PanelRecorder : RunObserver {
        std::vector<std::vector<testing::GlyphLine>> panels;
        void results_shown(const ProgramState& state) override {
            std::vector<testing::GlyphLine> lines;
            const PanelLines panel = shown_panel_lines(state);
            for (const PanelLine& line : panel.lines())
                lines.push_back({line.x, line.y, std::string(line.text.view()), line.underline});
            panels.push_back(lines);
        }
    } recorder;
    ScriptedScreen s(FOUR_CASES + "shot first\nkey W\nshot second\nkey 4\nshot zoom\nkey D\n" +
                     "shot mode\nkey V\nshot back\n");
    // The session has no quit key; the script running out throws ScriptFinished and so ends
    // run_program. The recorder and the captures outlive the exception and are compared
    // afterwards.
    EXPECT_THROW(
        run_program(s.screen, RunStart{{std::string(KONTUR_BUILD_DIR) + "/ALPHAW.WRT"}, recorder}),
        ScriptFinished);
    const char* shots[] = {"first", "second", "zoom", "mode", "back"};
    // One report is expected for each shot: the first page, then W, 4, D and V. The sizes must
    // agree before the loop pairs them by index.
    ASSERT_EQ(recorder.panels.size(), std::size(shots));
    // Compares the panel's whole area, so a line drawn but not reported fails just as one reported
    // but not drawn.
    for (std::size_t i = 0; i < std::size(shots); ++i)
        EXPECT_TRUE(same_region(s.device.captures().at(shots[i]).pixels,
                                glyph_lines_alone(recorder.panels[i]), 470, 0, SCREEN_WIDTH - 1,
                                SCREEN_HEIGHT - 1))
            << shots[i];
}

}  // namespace
}  // namespace kontur
