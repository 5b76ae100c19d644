#include "panel/values_panel.h"

#include <initializer_list>
#include <string_view>

#include "arcs/point_names.h"
#include "calculation/calculation.h"
#include "page_keys/page_keys.h"
#include "text/fixed_text.h"

namespace kontur {

namespace {

// A panel line put together in place: the heap is not used for drawing.
using PanelText = CharBuffer<80>;

PanelText joined(std::initializer_list<std::string_view> parts) {
    PanelText text;
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

// Two lines for one point: the label and "X  = " with the number at pen_y,
// "Y  = " with the number a line step lower; pen_y ends on the second line. The
// numbers start where draw_text leaves the pen after the label and a blank.
void add_point_values(PanelLines& panel, float pen_x, float& pen_y, std::string_view label,
                      float x_value, float y_value) {
    const PanelText label_text = joined({label, " "});
    panel.add(pen_x, pen_y, label_text);
    const float value_x = pen_x + static_cast<float>(GLYPH_ADVANCE * label_text.size());
    panel.add(value_x, pen_y, joined({"X  = ", number_to_text_buffer(x_value)}));
    pen_y += PANEL_LINE_STEP;
    panel.add(value_x, pen_y, joined({"Y  = ", number_to_text_buffer(y_value)}));
}

void add_radius(PanelLines& panel, float y, std::string_view name, float radius) {
    panel.add(PANEL_POINT_LEFT, y, joined({"    ", name, " = ", number_to_text_buffer(radius)}));
}

// The third centre and the two touching points, each under its view's name and a colon.
void add_solution(PanelLines& panel, float pen_x, float& pen_y, const CaseSolution& solution,
                  const PointNames& names) {
    const auto add_point = [&](const char* name, float x, float y) {
        add_point_values(panel, pen_x, pen_y, joined({name, ":"}), x, y);
    };
    pen_y += PANEL_HEADING_STEP;
    add_point(names.third_centre, solution.centre_x, solution.centre_y);
    pen_y += PANEL_LINE_STEP;
    add_point(names.touch_1, solution.touch1_x, solution.touch1_y);
    pen_y += PANEL_LINE_STEP;
    add_point(names.touch_2, solution.touch2_x, solution.touch2_y);
}

// The points of one case: solution 1 unless zoom_solution is 2, solution 2
// unless it is 1, named as the views of the case's row name them. Advances
// pen_y by 54 per listed solution.
void add_case_values(PanelLines& panel, float pen_x, float& pen_y, const CaseSolution& solution_1,
                     const CaseSolution& solution_2, float list_position, float zoom_solution) {
    const CasePlace place{list_position == 1 ? 1 : 0};
    if (zoom_solution == 0 || zoom_solution == 1)
        add_solution(panel, pen_x, pen_y, solution_1, view_point_names(view_of(place, 0)));
    if (zoom_solution == 0 || zoom_solution == 2)
        add_solution(panel, pen_x, pen_y, solution_2, view_point_names(view_of(place, 1)));
}

// One given circle: its heading, its centre and its radius.
void add_given_circle(PanelLines& panel, float& pen_y, std::string_view heading,
                      std::string_view centre, float x, float y, std::string_view radius, float r) {
    panel.add(PANEL_LEFT, pen_y, heading);
    pen_y += PANEL_GROUP_STEP;
    add_point_values(panel, PANEL_POINT_LEFT, pen_y, centre, x, y);
    pen_y += PANEL_LINE_STEP;
    add_radius(panel, pen_y, radius, r);
    pen_y += PANEL_GROUP_GAP;
}

void add_entered_values(PanelLines& panel, const ContourInput& input, float& pen_y) {
    panel.add(PANEL_LEFT, pen_y, "Eingegebene Werte", true);
    pen_y += PANEL_HEADING_STEP;
    add_given_circle(panel, pen_y, "Kreis 1:", "M1:", input.x1, input.y1, "R1", input.r1);
    add_given_circle(panel, pen_y, "Kreis 2:", "M2:", input.x2, input.y2, "R2", input.r2);
    panel.add(PANEL_LEFT, pen_y, "Kreis 3:");
    pen_y += PANEL_GROUP_STEP;
    add_radius(panel, pen_y, "R3", input.r3);
}

// The cases of the page, or with an enlargement only the enlarged solution,
// under the names they have in the quarter views.
void add_computed_values(PanelLines& panel, const CaseResults& results, const PagingState& paging,
                         float zoom_solution, float& pen_y) {
    pen_y += PANEL_SECTION_STEP;
    panel.add(PANEL_LEFT, pen_y, "Berechnete Werte", true);
    for (const PageCase& entry : cases_on_page(results, paging)) {
        // On a page: the first page_case_count of them, the cases drawn.
        if (!paging.zoom_shown() && !(entry.list_position < paging.page_case_count))
            break;
        const auto& solutions = results.case_solutions[case_index_of(entry.which)];
        add_case_values(panel, PANEL_POINT_LEFT, pen_y, solutions[0], solutions[1],
                        entry.list_position, zoom_solution);
    }
}

// The legend: the heading, then the line of every page key that acts now; a
// key that does not act takes no space.
void add_keys(PanelLines& panel, const CaseResults& results, const PagingState& paging,
              float& pen_y) {
    pen_y += PANEL_SECTION_STEP;
    panel.add(PANEL_LEFT, pen_y, "Funktionen", true);
    float step = PANEL_HEADING_STEP;
    for (const PageKey& row : page_keys()) {
        if (!key_acts(row, results, paging))
            continue;
        if (!row.group.empty()) {
            pen_y += PANEL_GROUP_GAP;
            panel.add(PANEL_LEFT, pen_y, row.group);
            step = PANEL_GROUP_STEP;
        }
        pen_y += step;
        const char key[] = {row.key, '\0'};
        panel.add(PANEL_LEFT, pen_y, joined({"'", key, "' -> ", row.legend}));
        step = PANEL_LINE_STEP;
    }
}

}  // namespace

void PanelLines::add(float x, float y, std::string_view text, bool underline) {
    if (count_ == CAPACITY)
        return;
    PanelLine& line = lines_[count_++];
    line.x = x;
    line.y = y;
    line.underline = underline;
    line.text = {};
    line.text.append(text);
}

PanelLines values_panel_lines(const ContourInput& input, const CaseResults& results,
                              const PagingState& paging, float zoom_solution) {
    PanelLines panel;
    float pen_y = PANEL_TOP;
    add_entered_values(panel, input, pen_y);
    add_computed_values(panel, results, paging, zoom_solution, pen_y);
    add_keys(panel, results, paging, pen_y);
    return panel;
}

void show_values_panel(Screen& screen, const GlyphFont& font, const ContourInput& input,
                       const CaseResults& results, const PagingState& paging, float zoom_solution) {
    const float background = 0;
    // Kept whole while its lines are drawn: a range over a temporary's lines
    // would outlive it.
    const PanelLines panel = values_panel_lines(input, results, paging, zoom_solution);
    for (const PanelLine& line : panel.lines()) {
        float pen_x = line.x;  // draw_text moves the pen; every line starts afresh
        const float underline = line.underline ? 1.0f : 0.0f;
        draw_text(screen, font, pen_x, line.y, underline, background, line.text);
    }
}

}  // namespace kontur
