// The contour of one solution, or a case's closed profile, as a G-code program
// for a mill or a cutter in the XY plane: absolute positions, arc centres given
// incrementally as I and J. Without machining options it is the plain program
// that moves the tool's centre along the line in one pass; with them it is a
// whole machine program: the safety line, tool change and spindle, the tool's
// radius beside the line on the chosen side, climb or conventional milling,
// lead arcs on the waste side and passes down to the depth.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "contour/contour.h"
#include "export/length_unit.h"
#include "model/model.h"

namespace kontur {

// Where the tool's centre runs: on the line, left or right of a contour's own
// direction, outside or inside a profile. Standard is on for a contour and
// outside for a profile.
enum class ToolSide { Standard, On, Left, Right, Outside, Inside };

// Heights and lengths in the unit, feeds in the unit per minute.
struct GcodeSettings {
    double safe_z = 5;
    double depth = 0;
    double feed = 100;
    double tool_diameter = 0;  // 0: the tool's centre on the line
    ToolSide side = ToolSide::Standard;
    bool conventional = false;     // against the default climb milling
    std::optional<double> lead{};  // the lead arcs' radius; by default half the tool's diameter
    std::optional<double> plunge_feed{};  // by default the feed
    double step_down = 0;  // the deepest a pass goes below the one before; 0: one pass
    int tool = 0;          // the tool to change to; 0: none
    double spindle = 0;    // revolutions per minute, clockwise; 0: not started
    LengthUnit unit = LengthUnit::Millimetre;
};

// Positions are written with this many decimals; an arc whose two ends lie
// closer than one step of the last decimal is no arc for an interpreter.
inline constexpr int GCODE_DECIMALS = 4;
// An arc of a smaller radius (mm) is written as straight moves: interpreters
// take it for an arc of zero radius and stop.
inline constexpr double GCODE_MIN_ARC_RADIUS = 0.002;
// No number the program writes may be larger than this: its text would not
// fit a controller's word, nor its steps a whole number.
inline constexpr double GCODE_MAX_VALUE = 1e9;
// More passes than this are no program anyone runs.
inline constexpr int GCODE_MAX_PASSES = 1000;

// value as the program writes it, rounded to GCODE_DECIMALS decimals; value
// lies within GCODE_MAX_VALUE. Settings are checked on what is written, so
// that a feed of 0.00004 is no feed of 0.0000.
double gcode_written(double value);

// The spindle speed as written: whole revolutions per minute.
double gcode_written_speed(double value);

// The passes settings make, down to the depth (at least 1).
long long gcode_pass_count(const GcodeSettings& settings);

// Whether side can be cut along a closed profile (closed) or an open contour.
bool side_fits(ToolSide side, bool closed);

// A program that cannot be cut as asked; what() is one line (UTF-8) that says why.
class GcodeRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The program: a comment with the entered values, the case and the solution;
// the modes; a rapid move to the safe height and over the start; the feed
// down to the depth; the chain of arcs (counter-clockwise seen from +Z is G3);
// the rapid move back up; the end. An arc too short or too small for an
// interpreter becomes straight moves or nothing, never a whole turn. input
// holds the sector angles in degrees. Throws GcodeRefused for a side that does
// not fit a contour or an arc the tool's radius would make vanish.
std::string gcode_program(const ContourInput& input, float display_mode,
                          const SolutionContour& contour, const GcodeSettings& settings);

// The same for the closed profile of case case_index (0..3), its arcs
// counter-clockwise round the part.
std::string gcode_profile_program(const ContourInput& input, float display_mode, int case_index,
                                  std::span<const ExactArc> profile, const GcodeSettings& settings);

}  // namespace kontur
