// The path of a milling tool's centre along a chain of arcs: the chain
// travelled one way or the other, every arc offset to one side by the tool's
// radius, with a quarter arc that leads in from the waste side and one that
// leads out to it. Offsets keep every arc's centre and angles and change only
// its radius, so where two arcs of the chain meet tangentially (every joint of
// a contour and of a profile) their offsets meet exactly at one point; where
// the chain turns back on itself or away from the tool at a corner, the tool
// goes round the joint.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "contour/contour.h"

namespace kontur {

// The circle of an arc only the tool's path has (a lead arc, or the turn
// round the joint where a chain turns back on itself): none of the drawing's.
inline constexpr int TOOL_ARC = 0;

// A contour or a profile, a turn round each joint, and the two lead arcs.
inline constexpr int MAX_TOOL_PATH_ARCS = 2 * MAX_CONTOUR_ARCS + 2;

struct ToolPathRequest {
    double offset = 0;        // the tool's radius; 0 keeps the centre on the chain
    bool offset_left = true;  // to the left of the chain's own direction
    bool reverse = false;     // the chain is travelled from its end to its start
    double lead = 0;          // the lead arcs' radius; 0: no lead arcs
    bool lead_left = true;    // the waste side, seen in the direction of the cut
};

struct ToolPath {
    std::array<ExactArc, MAX_TOOL_PATH_ARCS> storage{};
    int count = 0;
    // Set when an arc of the chain would shrink to nothing: the chain's arc
    // whose radius is not larger than the offset. The path is then empty.
    std::optional<ExactArc> vanishing;
    // Set when the path, lead arcs included, would come closer to an arc of
    // the chain than the offset (the tool would cut into the line there, as
    // where a sector wraps round past the next arc): that arc. The path is
    // then empty.
    std::optional<ExactArc> gouged;
    // Set where the chain turns towards the tool's side at a corner (two arcs
    // that meet at an angle), into which no round tool reaches: the corner.
    // The path is then empty.
    std::optional<ExactPoint> inner_corner;

    std::span<const ExactArc> arcs() const { return {storage.data(), std::size_t(count)}; }
};

// The tool's centre path of chain (a contour or a profile: at most
// MAX_CONTOUR_ARCS arcs, each starting where the one before ends).
ToolPath tool_path(std::span<const ExactArc> chain, const ToolPathRequest& request);

}  // namespace kontur
