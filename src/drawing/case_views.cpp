/*
 * Draws one solvable case as two mirror solutions, each in its own window, or one of them
 * enlarged. For each solution the tangency directions are found first, then the angles of the
 * three arcs, then a drawing fitted to the window, which is painted and framed. The calculation up
 * to the fitted drawing does not touch the screen.
 */
#include "drawing/case_views.h"

#include "arcs/arc_sides.h"
#include "drawing/angles.h"
#include "drawing/detail/case_views.h"
#include "text/shared_strings.h"

namespace kontur {

namespace {

// The tangency direction phi stays fixed as one end of the sector, and only the other end is
// computed. Arcs run counter-clockwise from start to end, so phi 1 and s 0.5 give 0.5 to 1 when
// before is set, else 1 to 1.5.
void set_sector(float phi, Radians s, bool before, float& start, float& end) {
    if (before) {
        start = sector_start_angle(phi, s);
        end = phi;
    } else {
        start = phi;
        end = sector_end_angle(phi, s);
    }
}

void draw_one_solution(Screen& screen, const GlyphFont& font, const PixelRect& window, int view,
                       int case_index, int solution_number, const CaseSolution& solution,
                       const ContourInput& input, const DisplaySettings& display) {
    SolutionDrawing drawing = describe_case_solution(case_index, solution_number, solution, window,
                                                     input, display, view_point_names(view));
    paint_solution(screen, font, drawing);
    // The frame comes last: the label search counts set pixels, and an earlier frame would weigh
    // against spots near the border.
    draw_view_frame(screen, window, display);
}

}  // namespace

TouchDirections touch_directions(const CaseSolution& s, const ContourInput& input) {
    // The values fill TouchDirections by position, so their order must match its fields.
    return {direction_angle(input.x1, input.y1, s.touch1_x, s.touch1_y),
            direction_angle(input.x2, input.y2, s.touch2_x, s.touch2_y),
            direction_angle(s.centre_x, s.centre_y, s.touch1_x, s.touch1_y),
            direction_angle(s.centre_x, s.centre_y, s.touch2_x, s.touch2_y)};
}

ArcAngles solution_arcs(int case_index, float arc_flag, const TouchDirections& d,
                        const DisplaySettings& display) {
    const ArcSides sides = arc_sides(case_index, arc_flag);
    ArcAngles arcs;
    set_sector(d.phi_1, Radians{display.sector_rad_1}, sides.circle_1_before, arcs.circle_1_start,
               arcs.circle_1_end);
    set_sector(d.phi_2, Radians{display.sector_rad_2}, sides.circle_2_before, arcs.circle_2_start,
               arcs.circle_2_end);
    // Swapping the ends selects the other part of the same circle: with psi_1 = 1 and psi_2 = 2,
    // starting at T1 gives an arc of 1 radian, starting at T2 one of 2pi - 1.
    arcs.third_start = sides.third_from_touch_2 ? d.psi_2 : d.psi_1;
    arcs.third_end = sides.third_from_touch_2 ? d.psi_1 : d.psi_2;
    return arcs;
}

SolutionDrawing describe_case_solution(int case_index, int solution_number,
                                       const CaseSolution& solution, const PixelRect& window,
                                       const ContourInput& input, const DisplaySettings& display,
                                       const PointNames& names) {
    const ArcAngles arcs =
        solution_arcs(case_index, arc_flag_of(solution_number, display.display_mode),
                      touch_directions(solution, input), display);
    return describe_solution(window, arcs, solution, input, display, names);
}

// The bounds name the last pixel, not the one past it: left 10 and width 100 give right 109.
PixelRect window_bounds(const ViewWindow& view) {
    return {view.left, view.top, static_cast<float>(view.left + view.width - 1.0),
            static_cast<float>(view.top + view.height - 1.0)};
}

void draw_view_frame(Screen& screen, const PixelRect& w, const DisplaySettings& display) {
    const int edge = round_to_int(display.frame_edge_colour);
    const int middle = round_to_int(display.frame_middle_colour);
    screen.draw_box(w.left, w.top, w.right, w.bottom, edge);
    screen.draw_box(w.left + 1.0, w.top + 1.0, w.right - 1.0, w.bottom - 1.0, middle);
    screen.draw_box(w.left + 2.0, w.top + 2.0, w.right - 2.0, w.bottom - 2.0, edge);
}

void draw_case_views(Screen& screen, const GlyphFont& font, const CaseSolution& solution_1,
                     const CaseSolution& solution_2, TangencyCase which, ZoomState zoom,
                     int page_row, const ContourInput& input, const DisplaySettings& display) {
    const int first_view = page_row == 1 ? 2 : 0;
    // With zoom Shown both solutions keep this one window, so zoom_solution has to be 1 or 2 then;
    // with 0 they would be painted over each other.
    PixelRect window_1 = ENLARGED_WINDOW, window_2 = ENLARGED_WINDOW;
    if (zoom != ZoomState::Shown) {
        window_1 = window_bounds(display.view_window[first_view]);
        window_2 = window_bounds(display.view_window[first_view + 1]);
    }
    const int index = case_index_of(which);

    float pen_x = 1;
    const auto pen_y = static_cast<float>(window_1.top - 8.0);
    draw_text(screen, font, pen_x, pen_y, 1.0f, 0.0f, case_caption(index));

    if (display.zoom_solution == 0 || display.zoom_solution == 1)
        draw_one_solution(screen, font, window_1, first_view, index, 1, solution_1, input, display);
    if (display.zoom_solution == 0 || display.zoom_solution == 2)
        draw_one_solution(screen, font, window_2, first_view + 1, index, 2, solution_2, input,
                          display);
}

}  // namespace kontur
