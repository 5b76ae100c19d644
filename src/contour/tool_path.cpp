#include "contour/tool_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "contour/arc_distance.h"

namespace kontur {

namespace {

constexpr double QUARTER_TURN = 90.0;
// Far below any written resolution, far above the rounding of the offsets.
constexpr double GOUGE_SLACK = 1e-7;

double degrees_of(ExactPoint direction) {
    const double d = std::atan2(direction.y, direction.x) * DEGREES_PER_RADIAN;
    return d < 0 ? (d + 360.0 < 360.0 ? d + 360.0 : 0.0) : d;
}

ExactPoint plus(ExactPoint p, ExactPoint v, double times) {
    return {p.x + v.x * times, p.y + v.y * times};
}

ExactPoint turned_left(ExactPoint v) {
    return {-v.y, v.x};
}

// The unit direction of travel at p, a point of the arc.
ExactPoint tangent_at(const ExactArc& a, ExactPoint p) {
    const ExactPoint outwards{(p.x - a.centre.x) / a.radius, (p.y - a.centre.y) / a.radius};
    const ExactPoint left_turn = turned_left(outwards);
    return a.ccw ? left_turn : ExactPoint{-left_turn.x, -left_turn.y};
}

// p moved along its radius so that it lies on the circle of the new radius.
ExactPoint moved_to_radius(const ExactArc& a, ExactPoint p, double radius) {
    const double factor = radius / a.radius;
    return {a.centre.x + (p.x - a.centre.x) * factor, a.centre.y + (p.y - a.centre.y) * factor};
}

class PathBuilder {
  public:
    explicit PathBuilder(ToolPath& path) : path_(path) {}
    void add(const ExactArc& arc) { path_.storage[static_cast<std::size_t>(path_.count++)] = arc; }
    ExactArc& at(int index) { return path_.storage[static_cast<std::size_t>(index)]; }

  private:
    ToolPath& path_;
};

// How the offsets of two arcs meet at their joint: on one point where the
// chain runs on tangentially; round the joint where the chain turns away
// from the tool's side or back on itself (a corner the tool goes round, or a
// cusp); not at all where it turns towards the tool's side, into a corner no
// round tool reaches.
enum class Joint { Tangent, Round, Inner };

// Below this the directions at a joint count as the same line.
constexpr double TANGENT_SLACK = 1e-9;

Joint joint_of(const ExactArc& before, const ExactArc& after, bool left) {
    const ExactPoint a = tangent_at(before, before.end), b = tangent_at(after, after.start);
    const double turn = a.x * b.y - a.y * b.x, along = a.x * b.x + a.y * b.y;
    if (std::fabs(turn) <= TANGENT_SLACK)
        return along > 0 ? Joint::Tangent : Joint::Round;
    // A left turn puts the corner's inside on the left.
    return (turn > 0) == left ? Joint::Inner : Joint::Round;
}

// The tool's way round a joint it keeps outside of: an arc of the offset
// round the joint, from the end of one offset arc to the start of the next,
// turning away from the tool's side.
ExactArc round_the_joint(ExactPoint joint, ExactPoint from, ExactPoint to, double offset,
                         bool left) {
    ExactArc arc;
    arc.circle = TOOL_ARC;
    arc.centre = joint;
    arc.radius = offset;
    arc.start = from;
    arc.end = to;
    arc.start_angle = degrees_of({from.x - joint.x, from.y - joint.y});
    arc.end_angle = degrees_of({to.x - joint.x, to.y - joint.y});
    arc.ccw = !left;
    const double turn = arc.ccw ? arc.end_angle - arc.start_angle : arc.start_angle - arc.end_angle;
    arc.sweep = turn < 0 ? turn + 4 * QUARTER_TURN : turn;
    return arc;
}

// Joins the offset arc moved to the path's last arc, which offsets before;
// false, with path.inner_corner set, where they cannot be joined.
bool join(ToolPath& path, const ExactArc& before, const ExactArc& after, ExactArc& moved,
          double offset, bool left) {
    PathBuilder builder(path);
    ExactArc& last = builder.at(path.count - 1);
    switch (joint_of(before, after, left)) {
        case Joint::Tangent:
            // Tangent neighbours share the joint's offset: the start is the end before.
            moved.start = last.end;
            return true;
        case Joint::Round:
            builder.add(round_the_joint(after.start, last.end, moved.start, offset, left));
            return true;
        case Joint::Inner:
            break;
    }
    path.inner_corner = after.start;
    path.count = 0;
    return false;
}

// The chain's arcs offset into path; false, with path.vanishing or
// path.inner_corner set, when one vanishes or a corner cannot be cut.
bool add_offset_chain(ToolPath& path, std::span<const ExactArc> chain, double offset, bool left) {
    const ExactArc* before = nullptr;
    for (const ExactArc& arc : chain) {
        // To the left of a counter-clockwise arc lies its centre.
        const double radius = arc.ccw == left ? arc.radius - offset : arc.radius + offset;
        if (!(radius > 0)) {
            path.count = 0;
            path.vanishing = arc;
            return false;
        }
        ExactArc moved = arc;
        moved.radius = radius;
        moved.start = moved_to_radius(arc, arc.start, radius);
        moved.end = moved_to_radius(arc, arc.end, radius);
        if (before != nullptr && !join(path, *before, arc, moved, offset, left))
            return false;
        PathBuilder(path).add(moved);
        before = &arc;
    }
    // A closed chain stays closed: its first arc starts where the last one's
    // offset, or the way round their joint, ends.
    if (!chain.empty() && chain.back().end == chain.front().start) {
        ExactArc first = path.storage.front();
        if (!join(path, chain.back(), chain.front(), first, offset, left))
            return false;
        path.storage.front().start = first.start;
    }
    return true;
}

// A lead arc: a quarter circle round centre from the direction from to the
// direction to (unit vectors seen from the centre), counter-clockwise when ccw.
ExactArc quarter_arc(ExactPoint centre, double radius, ExactPoint from, ExactPoint to, bool ccw) {
    ExactArc arc;
    arc.circle = TOOL_ARC;
    arc.centre = centre;
    arc.radius = radius;
    arc.start = plus(centre, from, radius);
    arc.end = plus(centre, to, radius);
    arc.start_angle = degrees_of(from);
    arc.end_angle = degrees_of(to);
    arc.sweep = QUARTER_TURN;
    arc.ccw = ccw;
    return arc;
}

// The unit vector across t towards the waste side.
ExactPoint waste_side(ExactPoint t, bool left) {
    return left ? turned_left(t) : ExactPoint{t.y, -t.x};
}

ExactPoint opposite(ExactPoint v) {
    return {-v.x, -v.y};
}

// The quarter arc that ends at p, arriving in direction t from the waste side.
ExactArc lead_in(ExactPoint p, ExactPoint t, double radius, bool left) {
    const ExactPoint side = waste_side(t, left);
    ExactArc arc = quarter_arc(plus(p, side, radius), radius, opposite(t), opposite(side), left);
    arc.end = p;  // the path's own point, not one computed back from the centre
    return arc;
}

// The quarter arc that leaves p in direction t towards the waste side.
ExactArc lead_out(ExactPoint p, ExactPoint t, double radius, bool left) {
    const ExactPoint side = waste_side(t, left);
    ExactArc arc = quarter_arc(plus(p, side, radius), radius, opposite(side), t, left);
    arc.start = p;
    return arc;
}

// The arcs travelled the other way, in order and each, changed in place: a
// copy of an arc made and read back at once costs more than the turn itself.
void travel_backwards(std::span<ExactArc> arcs) {
    std::reverse(arcs.begin(), arcs.end());
    for (ExactArc& arc : arcs) {
        std::swap(arc.start, arc.end);
        std::swap(arc.start_angle, arc.end_angle);
        arc.ccw = !arc.ccw;
    }
}

// The arc of the line the path comes closer to than the tool's radius, if any.
std::optional<ExactArc> gouged_arc(std::span<const ExactArc> path, std::span<const ExactArc> line,
                                   double offset) {
    const double limit = offset - GOUGE_SLACK;
    for (const ExactArc& cut : path)
        for (const ExactArc& arc : line) {
            // Whole circles this far apart keep their arcs apart too: most
            // pairs, the offsets of tangent circles among them, end here.
            if (circles_apart(cut, arc, limit))
                continue;
            if (arcs_closer_than(cut, arc, limit))
                return arc;
        }
    return std::nullopt;
}

}  // namespace

ToolPath tool_path(std::span<const ExactArc> chain, const ToolPathRequest& request) {
    ToolPath path;
    if (request.offset == 0) {
        for (const ExactArc& arc : chain)
            PathBuilder(path).add(arc);
    } else if (!add_offset_chain(path, chain, request.offset, request.offset_left)) {
        return path;
    }
    if (path.count == 0)
        return path;
    const auto begin = path.storage.begin(), end = begin + path.count;
    if (request.reverse) {
        travel_backwards({begin, end});
    }
    if (request.lead > 0) {
        const ExactArc& first = path.storage.front();
        const ExactArc& last = *(end - 1);
        const ExactArc in =
            lead_in(first.start, tangent_at(first, first.start), request.lead, request.lead_left);
        const ExactArc out =
            lead_out(last.end, tangent_at(last, last.end), request.lead, request.lead_left);
        std::copy_backward(begin, end, end + 1);
        path.storage.front() = in;
        ++path.count;
        PathBuilder(path).add(out);
    }
    if (request.offset > 0)
        path.gouged = gouged_arc(path.arcs(), chain, request.offset);
    if (path.gouged)
        path.count = 0;
    return path;
}

}  // namespace kontur
