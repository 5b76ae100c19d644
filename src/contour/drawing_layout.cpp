/*
 * Measures the box round a drawing's arcs, lines and points, then derives one text height from it
 * and widens the box by the texts. Both frame functions keep this order, since the height must
 * come from the geometry alone: texts added first would enlarge the very size they are scaled
 * from. Nothing is kept between calls; the box is passed along by reference and returned with the
 * height.
 */
#include "contour/drawing_layout.h"

#include <algorithm>
#include <string_view>

namespace kontur {

namespace {

constexpr double LABEL_HEIGHT_PER_SIZE = 1.0 / 40;
constexpr double LABEL_OFFSET = 0.3;          // in label heights
constexpr double LABEL_WIDTH_PER_CHAR = 0.7;  // in label heights, generous

// The ends of an arc and the points where it crosses the axes through its
// centre: the corners of its bounding box lie among them.
void add_arc(ExactBox& box, const ExactArc& arc) {
    box.add(arc.start);
    box.add(arc.end);
    // Counter-clockwise from the first angle over the sweep.
    const double first = arc.ccw ? arc.start_angle : arc.end_angle;
    constexpr ExactPoint AXES[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // The first angle and the sweep are each below 360, so the arc ends before 720 and two rounds
    // of axes suffice. From 300 over 120 degrees it ends at 420 and passes 360, quarter 4, which
    // is +x again.
    for (int quarter = 0; quarter < 8; ++quarter) {
        const double axis = 90.0 * quarter;
        // Strict comparisons suffice, as an end lying on an axis is already in the box.
        if (axis > first && axis < first + arc.sweep) {
            const ExactPoint direction = AXES[quarter % 4];
            box.add(
                {arc.centre.x + arc.radius * direction.x, arc.centre.y + arc.radius * direction.y});
        }
    }
}

ExactBox geometry_box(const ContourSet& contours, std::span<const ExactArc> extra_arcs) {
    ExactBox box;
    for (const ExactArc& arc : extra_arcs)
        add_arc(box, arc);
    for (const SolutionContour& contour : contours) {
        for (const ExactArc& arc : contour.arcs())
            add_arc(box, arc);
        for (const ExactLine& line : contour.lines) {
            box.add(line.from);
            box.add(line.to);
        }
        for (const ContourPoint& point : contour.points)
            box.add(point.position);
    }
    return box;
}

double label_height(const ExactBox& geometry) {
    const double size = geometry.size();
    // An empty box or a single point has size 0 and would give texts of no height; size 1 gives
    // 0.025 instead.
    return (size > 0 ? size : 1.0) * LABEL_HEIGHT_PER_SIZE;
}

// A text of characters characters from its lower-left corner, taken generously wide.
void add_text(ExactBox& box, ExactPoint corner, std::size_t characters, double height) {
    box.add(corner);
    box.add({corner.x + LABEL_WIDTH_PER_CHAR * height * static_cast<double>(characters),
             corner.y + height});
}

}  // namespace

void ExactBox::add(ExactPoint p) {
    // The infinite starting sides make the first point set all four.
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
}

double ExactBox::size() const {
    return empty() ? 0 : std::max(right - left, top - bottom);
}

ExactPoint label_corner(const ContourPoint& point, double height) {
    return {point.position.x + LABEL_OFFSET * height, point.position.y + LABEL_OFFSET * height};
}

DrawingFrame drawing_frame(const ContourSet& contours, std::span<const ExactArc> extra_arcs) {
    ExactBox box = geometry_box(contours, extra_arcs);
    // Taken before any name widens the box: a larger side of 100 gives 2.5.
    const double height = label_height(box);
    for (const SolutionContour& contour : contours)
        for (const ContourPoint& point : contour.points)
            add_text(box, label_corner(point, height), std::string_view(point.name).size(), height);
    return {height, box};
}

NoSolutionFrame no_solution_frame(const ContourPoint& m1, const ContourPoint& m2,
                                  std::size_t characters) {
    ExactBox box;
    box.add(m1.position);
    box.add(m2.position);
    const double height = label_height(box);
    // The corner is the text's lower left, so its top stays one height below the lower centre.
    // Centres (0, 0) and (40, 30) give height 1 and corner (0, -2).
    const ExactPoint message{std::min(m1.position.x, m2.position.x),
                             std::min(m1.position.y, m2.position.y) - 2 * height};
    for (const ContourPoint* point : {&m1, &m2})
        add_text(box, label_corner(*point, height), std::string_view(point->name).size(), height);
    add_text(box, message, characters, height);
    return {{height, box}, message};
}

}  // namespace kontur
