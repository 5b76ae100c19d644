/*
 * Works out one solution's drawing as plain data and paints it from that data. The description
 * fits the solution to the window, then builds lines, arcs, guard circles and labels in drawing
 * units; painting turns them into pixels through the stored fit. Colours are settled in the
 * description, but label corners are found only while painting, because they depend on what the
 * screen already shows.
 */
#include "drawing/solution_drawing.h"

#include <cmath>
#include <span>

namespace kontur {

namespace {

// Colours are entered as floats; they are rounded here once, so that the tests for 0 while
// painting work on whole attributes.
int attribute_of(float colour) {
    return round_to_int(colour);
}

PlanePoint centre_1(const ContourInput& input) {
    return {input.x1, input.y1};
}
PlanePoint centre_2(const ContourInput& input) {
    return {input.x2, input.y2};
}

// A given circle's sector, closed to the whole circle when its ends meet on the screen.
ContourArc sector_arc(PlanePoint centre, float radius, Radians sector, float start, float end,
                      const Fit& fit) {
    // Whether the two ends meet on the screen depends on the size in pixels, so the radius is
    // scaled first. paint_arc scales it with the same expression, which keeps this decision in
    // step with the circle that is painted.
    const auto scaled = static_cast<float>(fit.k * static_cast<double>(radius));
    return {centre, radius, start, end, draws_whole_circle(sector, scaled, start, end)};
}

PlanePoint on_circle(PlanePoint centre, float radius, float angle) {
    return point_on_circle(centre.x, centre.y, radius, angle);
}

void paint_line(Screen& screen, const Fit& fit, const AuxLine& line, int attribute) {
    screen.draw_line(fit.pixel_of(line.from.x, line.from.y), fit.pixel_of(line.to.x, line.to.y),
                     attribute);
}

// One factor k scales both directions, so a circle stays a circle and the angles can be passed on
// unchanged.
void paint_arc(Screen& screen, const Fit& fit, const ContourArc& arc, int attribute) {
    const PlanePoint c = fit.pixel_of(arc.centre.x, arc.centre.y);
    const auto radius = static_cast<float>(fit.k * static_cast<double>(arc.radius));
    if (arc.whole_circle)
        screen.draw_circle(c.x, c.y, radius, attribute);
    else
        screen.draw_arc(c.x, c.y, radius, attribute, arc.start, arc.end);
}

void paint_guards(Screen& screen, const Fit& fit, std::span<const GuardCircle> guards,
                  int attribute) {
    if (attribute == 0)
        return;
    for (const GuardCircle& guard : guards) {
        const PlanePoint c = fit.pixel_of(guard.centre.x, guard.centre.y);
        // The guard radius is in pixels and is not multiplied by k, so protection circles keep
        // their size however far the drawing is enlarged.
        screen.draw_circle(c.x, c.y, guard.radius, attribute);
    }
}

}  // namespace

SolutionDrawing describe_solution(const PixelRect& window, const ArcAngles& arcs,
                                  const CaseSolution& solution, const ContourInput& input,
                                  const DisplaySettings& display, const PointNames& names) {
    SolutionDrawing d;
    d.window = window;
    d.margin = display.view_margin;
    // The fit has to be set before the contour is built, since sector_arc reads its scale.
    d.fit = fit_extent(solution_extent(arcs, solution, input, display), window, d.margin);
    d.contour_colour = attribute_of(input.contour_colour);
    d.aux_line_colour = attribute_of(input.aux_line_colour);
    d.centre_guard_colour = attribute_of(input.centre_guard_colour);
    d.point_guard_colour = attribute_of(input.point_guard_colour);

    // A negative radius is drawn as the circle of its size, consistently for
    // the fit, the sector ends and the arcs.
    const float r1 = std::abs(input.r1), r2 = std::abs(input.r2), r3 = std::abs(input.r3);
    const PlanePoint m1 = centre_1(input), m2 = centre_2(input);
    const PlanePoint c{solution.centre_x, solution.centre_y};
    const PlanePoint t1{solution.touch1_x, solution.touch1_y};
    const PlanePoint t2{solution.touch2_x, solution.touch2_y};
    // The lines to the sector ends are computed from radius and angle, while those from C go to
    // the solved tangency points. With arcs from solution_arcs one line of each sector points
    // along its tangency direction, as that direction is always one end of the sector.
    d.aux_lines = {{{m1, on_circle(m1, r1, arcs.circle_1_start)},
                    {m1, on_circle(m1, r1, arcs.circle_1_end)},
                    {c, t1},
                    {c, t2},
                    {m2, on_circle(m2, r2, arcs.circle_2_start)},
                    {m2, on_circle(m2, r2, arcs.circle_2_end)}}};
    d.contour = {{sector_arc(m1, r1, Radians{display.sector_rad_1}, arcs.circle_1_start,
                             arcs.circle_1_end, d.fit),
                  {c, r3, arcs.third_start, arcs.third_end, false},
                  sector_arc(m2, r2, Radians{display.sector_rad_2}, arcs.circle_2_start,
                             arcs.circle_2_end, d.fit)}};
    const float centre_guard = display.centre_guard_radius,
                point_guard = display.point_guard_radius;
    d.centre_guards = {{{m1, centre_guard}, {m2, centre_guard}, {c, centre_guard}}};
    d.point_guards = {{{t1, point_guard}, {t2, point_guard}}};
    d.labels = point_labels(solution, input, display, names);
    return d;
}

// The drawing is not const because writing the labels fills in their corners. Painting it a second
// time on the same screen may move the labels, as the first ones then count as occupied pixels.
void paint_solution(Screen& screen, const GlyphFont& font, SolutionDrawing& d) {
    if (d.aux_line_colour != 0)
        for (const AuxLine& line : d.aux_lines)
            paint_line(screen, d.fit, line, d.aux_line_colour);
    if (d.contour_colour != 0)
        for (const ContourArc& arc : d.contour)
            paint_arc(screen, d.fit, arc, d.contour_colour);
    paint_guards(screen, d.fit, d.centre_guards, d.centre_guard_colour);
    paint_guards(screen, d.fit, d.point_guards, d.point_guard_colour);
    // Labels must stay the last step: anything painted after them would be missed by their search
    // and could run through the text.
    write_point_labels(screen, font, d.window, d.fit, d.margin, d.labels);
}

}  // namespace kontur
