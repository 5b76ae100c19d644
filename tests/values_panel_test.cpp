/*
 * Draws the values panel for a calculated state and compares the screen, pixel by pixel, with a
 * picture made from a list of expected text lines. calculated() fills the state, each test then
 * sets its paging, and the add_ helpers append lines built from the numbers in that same state.
 * The tests therefore check layout, labels and selection, not whether the geometry is right.
 * Expected numbers mostly go through number_to_text; one test spells them out to pin the format
 * itself.
 */
#include "panel/values_panel.h"

#include <gtest/gtest.h>

#include "geometry/geometry.h"
#include "support/example_input.h"
#include "support/pictures.h"
#include "text/fixed_text.h"

namespace kontur {
namespace {

using testing::built_font;
using testing::ScriptedScreen;

// The lines of text the panel is expected to hold.
using Line = testing::GlyphLine;
using Lines = std::vector<Line>;
using testing::glyph_lines_alone;

::testing::AssertionResult same_pixels(const std::vector<std::uint8_t>& actual,
                                       const std::vector<std::uint8_t>& expected) {
    // The size of actual bounds the loop, so expected must be at least as long. Pixels lie row by
    // row: index SCREEN_WIDTH + 3 is reported as (3, 1).
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i])
            return ::testing::AssertionFailure()
                   << "first difference at (" << i % SCREEN_WIDTH << ", " << i / SCREEN_WIDTH
                   << "): " << int(actual[i]) << " instead of " << int(expected[i]);
    return ::testing::AssertionSuccess();
}

// A point as the panel writes it: label at 485, both numbers from 509.
void add_point(Lines& lines, float y, const std::string& label, float x_value, float y_value) {
    lines.push_back({485, y, label});
    lines.push_back({509, y, "X  = " + number_to_text(x_value)});
    lines.push_back({509, y + 8, "Y  = " + number_to_text(y_value)});
}

// The entered circles of a panel, at the heights of the full example.
Lines entered_lines(const ContourInput& in) {
    Lines lines = {{475, 16, "Eingegebene Werte", true}, {475, 30, "Kreis 1:"}};
    add_point(lines, 40, "M1:", in.x1, in.y1);
    lines.push_back({485, 56, "    R1 = " + number_to_text(in.r1)});
    lines.push_back({475, 71, "Kreis 2:"});
    add_point(lines, 81, "M2:", in.x2, in.y2);
    lines.push_back({485, 97, "    R2 = " + number_to_text(in.r2)});
    lines.push_back({475, 112, "Kreis 3:"});
    // Circle 3 has only a radius here, because its possible centres are what the solutions list.
    lines.push_back({485, 122, "    R3 = " + number_to_text(in.r3)});
    lines.push_back({475, 142, "Berechnete Werte", true});
    return lines;
}

// The three points of one solution, the centre's first line at y.
void add_solution(Lines& lines, float y, const CaseSolution& s, const char* centre,
                  const char* touch_1, const char* touch_2) {
    add_point(lines, y, centre, s.centre_x, s.centre_y);
    add_point(lines, y + 16, touch_1, s.touch1_x, s.touch1_y);
    add_point(lines, y + 32, touch_2, s.touch2_x, s.touch2_y);
}

void add_legend(Lines& lines, float y, const std::vector<std::pair<float, std::string>>& rows) {
    for (const auto& [step, text] : rows) {
        // The step is added before the line is placed, so the y passed in is a base above the
        // first row, not the row's own height.
        y += step;
        // The heading is recognised by its text, so a new wording must be changed here too or it
        // loses the flag that the other two headings carry.
        lines.push_back({475, y, text, text == "Funktionen"});
    }
}

// What the panel reads after one calculation with M1 (0, 0) and M2 (10, 0).
struct PanelState {
    ContourInput input;
    CaseResults results;
    PagingState paging;
    // In these tests 0 means no zoom, and 1 or 2 picks the first or second solution of the zoomed
    // case.
    float zoom_solution = 0;
};

PanelState calculated(float r1, float r2, float r3) {
    PanelState state;
    state.input = testing::four_case_input();
    state.input.r1 = r1, state.input.r2 = r2, state.input.r3 = r3;
    for (TangencyCase c : ALL_CASES) {
        // compute_case writes the solutions into results, while the solved flag and the count are
        // kept here from its return value.
        const bool solved = compute_case(c, state.input, state.results);
        state.results.case_solved[case_index_of(c)] = solved ? 1 : 0;
        state.results.solved_case_count += solved ? 1 : 0;
    }
    return state;
}

// Each call draws on a new screen, so nothing from an earlier page can remain in the picture.
std::vector<std::uint8_t> panel_of(const PanelState& state) {
    ScriptedScreen s("");
    show_values_panel(s.screen, built_font(), state.input, state.results, state.paging,
                      state.zoom_solution);
    return testing::picture_of(s.screen);
}

// The result refers into state, which must outlive it; passing the temporary returned by
// calculated() would leave it dangling.
const auto& solutions_of(const PanelState& state, TangencyCase c) {
    return state.results.case_solutions[case_index_of(c)];
}

TEST(ValuesPanel, FullPageStandsAtTheHeightsOfTheExample) {
    // With radii 2 and 2 and the centres 10 apart, r3 8 puts the new centre 8 + 2 = 10 or 8 - 2 =
    // 6 from each of them. Even 6 + 6 reaches across 10, so all four cases have solutions.
    PanelState state = calculated(2, 2, 8);
    state.paging.page_case_count = 2;
    Lines expected = entered_lines(state.input);
    const auto& opposite = solutions_of(state, TangencyCase::Opposite);
    const auto& same_side = solutions_of(state, TangencyCase::SameSide);
    add_solution(expected, 156, opposite[0], "M3:", "S1:", "S2:");
    add_solution(expected, 210, opposite[1], "M4:", "S3:", "S4:");
    add_solution(expected, 264, same_side[0], "M5:", "S5:", "S6:");
    add_solution(expected, 318, same_side[1], "M6:", "S7:", "S8:");
    // The base is the last line of the last solution: 318 + 32 + 8 = 358.
    add_legend(expected, 358,
               {{PANEL_SECTION_STEP, "Funktionen"},
                {PANEL_HEADING_STEP, "'D' -> Darstellungsart"},
                {PANEL_LINE_STEP, "'W' -> Weitere L\x94sungen"},
                {PANEL_LINE_STEP, "'N' -> Neue Berechnung"},
                {PANEL_LINE_STEP, "'E' -> Programm beenden"},
                {PANEL_GROUP_GAP, "Vergr\x94sserungen:"},
                {PANEL_GROUP_STEP, "'1' -> Bild oben links"},
                {PANEL_LINE_STEP, "'2' -> Bild oben rechts"},
                {PANEL_LINE_STEP, "'3' -> Bild unten links"},
                {PANEL_LINE_STEP, "'4' -> Bild unten rechts"}});
    // The steps must add up to 107. Checking this first shows a changed step constant as such,
    // before it turns into a pixel difference.
    ASSERT_EQ(expected.back().y, 465);
    const auto panel = panel_of(state);
    EXPECT_TRUE(same_pixels(panel, glyph_lines_alone(expected)));

    // Every number has its decimal point in the column from x 569.
    const auto point = glyph_lines_alone({{569, 0, "."}});
    int numbers = 0;
    for (const Line& line : expected) {
        // Only number lines contain " = "; headings and point labels do not, and the key lines use
        // an arrow.
        if (line.text.find(" = ") == std::string::npos)
            continue;
        ++numbers;
        const auto top = static_cast<int>(line.y);
        // The window starts one column before the point, so a digit reaching into that column
        // fails as well.
        for (int dy = 0; dy < 6; ++dy)
            for (int dx = -1; dx < 6; ++dx)
                ASSERT_EQ(panel[(top + dy) * SCREEN_WIDTH + 569 + dx],
                          point[dy * SCREEN_WIDTH + 569 + dx])
                    << line.text << " at y " << line.y;
    }
    // The sum is 31. Without this count, a changed label text could make the loop skip every line
    // and still pass.
    EXPECT_EQ(numbers, 2 * 2 + 3 + 12 * 2);  // M1, M2, three radii, twelve points
}

TEST(ValuesPanel, EnteredNumbersUseTheFixedPointText) {
    PanelState state = calculated(12.3456f, 2, 20);
    // The results still belong to the old x1. That does no harm here, since only the entered
    // values at heights 40 and 56 are compared.
    state.input.x1 = -0.5f;
    state.paging.page_case_count = 1;
    ScriptedScreen s("");
    show_values_panel(s.screen, built_font(), state.input, state.results, state.paging, 0);
    // Both numbers are padded on the left to nine characters, and 12.3456 is rounded up to 12.346.
    const auto expected =
        glyph_lines_alone({{509, 40, "X  =    -0.500"}, {485, 56, "    R1 =    12.346"}});
    // The label "M1:" before the x value is left out of the comparison.
    for (auto [x_from, y] : {std::pair{509, 40}, std::pair{485, 56}})
        for (int x = x_from; x < SCREEN_WIDTH; ++x)
            for (int dy = 0; dy < 6; ++dy)
                ASSERT_EQ(s.screen.pixel_at(x, y + dy), expected[(y + dy) * SCREEN_WIDTH + x])
                    << x << ", " << y + dy;
}

// Pages other than the full one: what is listed and which legend lines close up.
TEST(ValuesPanel, ListsOnlyTheCasesAndKeysOfThePage) {
    const std::vector<std::pair<float, std::string>> keys_head = {
        {PANEL_SECTION_STEP, "Funktionen"}, {PANEL_HEADING_STEP, "'D' -> Darstellungsart"}};
    // Kept apart from the head so that the 'W' line can go between the two.
    const std::vector<std::pair<float, std::string>> keys_tail = {
        {PANEL_LINE_STEP, "'N' -> Neue Berechnung"}, {PANEL_LINE_STEP, "'E' -> Programm beenden"}};
    const std::vector<std::pair<float, std::string>> top_row_zoom = {
        {PANEL_GROUP_GAP, "Vergr\x94sserungen:"},
        {PANEL_GROUP_STEP, "'1' -> Bild oben links"},
        {PANEL_LINE_STEP, "'2' -> Bild oben rechts"}};

    // One listed solution: its case, solution 0 or 1 and the names of its points.
    struct Listed {
        TangencyCase which;
        int solution;
        // Names follow the place on the page: the second page starts again at M3 and S1, while a
        // zoomed solution keeps the names it had there, such as M6 with S7 and S8.
        const char *centre, *touch_1, *touch_2;
    };
    struct Page {
        const char* name;
        float r3;
        PagingState paging;
        float zoom_solution;
        std::vector<Listed> listed;
        bool with_w, zoomed, bottom_row;  // the legend's lines
    };
    using enum TangencyCase;
    // The new centre lies 4 + 2 = 6 or 4 - 2 = 2 from each given centre. Only 6 + 6 reaches across
    // the distance of 10, so the circle must touch both from outside.
    PagingState one_case;  // r3 4: only the opposite case
    one_case.page_case_count = 1;
    PagingState second_page;  // the second page of four cases
    second_page.page_case_count = 2;
    second_page.shown_cases = CaseSet(3);
    PagingState zoom_bottom_right = second_page;  // key 4 on that page
    // ZOOM_SHOWN replaces the number of cases, while shown_cases stays as copied from the second
    // page. Row 1 together with zoom_solution 2 then selects the second solution of Between2.
    zoom_bottom_right.page_case_count = ZOOM_SHOWN;
    zoom_bottom_right.zoom_row = 1;
    PagingState zoom_top_left;  // key 1 on the first page
    zoom_top_left.page_case_count = ZOOM_SHOWN;
    const Page pages[] = {
        {"one case",
         4,
         one_case,
         0,
         {{Opposite, 0, "M3:", "S1:", "S2:"}, {Opposite, 1, "M4:", "S3:", "S4:"}},
         false,
         false,
         false},
        {"second page",
         8,
         second_page,
         0,
         {{Between1, 0, "M3:", "S1:", "S2:"},
          {Between1, 1, "M4:", "S3:", "S4:"},
          {Between2, 0, "M5:", "S5:", "S6:"},
          {Between2, 1, "M6:", "S7:", "S8:"}},
         true,
         false,
         true},
        {"zoom 4",
         8,
         zoom_bottom_right,
         2,
         {{Between2, 1, "M6:", "S7:", "S8:"}},
         false,
         true,
         false},
        {"zoom 1", 8, zoom_top_left, 1, {{Opposite, 0, "M3:", "S1:", "S2:"}}, false, true, false},
    };
    for (const Page& page : pages) {
        // A pixel difference alone would not tell which page failed.
        SCOPED_TRACE(page.name);
        PanelState state = calculated(2, 2, page.r3);
        state.paging = page.paging;
        state.zoom_solution = page.zoom_solution;
        Lines expected = entered_lines(state.input);
        // Under "Berechnete Werte" (y 142) each listed solution takes 54 pixels.
        float y = 142;
        for (const Listed& l : page.listed) {
            // The first solution starts at 142 + 14 = 156 and the next at 210. After the loop y is
            // the last line written, for example 250 after two solutions, which is the base
            // add_legend needs.
            add_solution(expected, y + 14, solutions_of(state, l.which)[l.solution], l.centre,
                         l.touch_1, l.touch_2);
            y += 54;
        }
        auto rows = keys_head;
        if (page.with_w)
            rows.push_back({PANEL_LINE_STEP, "'W' -> Weitere L\x94sungen"});
        rows.insert(rows.end(), keys_tail.begin(), keys_tail.end());
        // A zoomed page offers the way back in place of the whole group of zoom keys, its heading
        // included.
        if (page.zoomed)
            rows.push_back({PANEL_LINE_STEP, "'V' -> Verkleinerung"});
        else
            rows.insert(rows.end(), top_row_zoom.begin(), top_row_zoom.end());
        // These rows continue the zoom group, so they must come after the top row's keys.
        if (page.bottom_row) {
            rows.push_back({PANEL_LINE_STEP, "'3' -> Bild unten links"});
            rows.push_back({PANEL_LINE_STEP, "'4' -> Bild unten rechts"});
        }
        add_legend(expected, y, rows);
        // EXPECT rather than ASSERT lets the remaining pages run after a failure.
        EXPECT_TRUE(same_pixels(panel_of(state), glyph_lines_alone(expected)));
    }
}

}  // namespace
}  // namespace kontur
