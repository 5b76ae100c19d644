// The contour of one solution as a G-code program for a mill or a cutter in
// the XY plane: millimetres, absolute positions, arc centres given
// incrementally as I and J, one pass at a single depth.
#pragma once

#include <string>

#include "contour/contour.h"
#include "model/model.h"

namespace kontur {

// Heights in millimetres, the feed in millimetres per minute.
struct GcodeSettings {
    double safe_z = 5;
    double depth = 0;
    double feed = 100;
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

// value as the program writes it, rounded to GCODE_DECIMALS decimals; value
// lies within GCODE_MAX_VALUE. Settings are checked on what is written, so
// that a feed of 0.00004 is no feed of 0.0000.
double gcode_written(double value);

// The program: a comment with the entered values, the case and the solution;
// the modes; a rapid move to the safe height and over the start; the feed
// down to the depth; the chain of arcs (counter-clockwise seen from +Z is G3);
// the rapid move back up; the end. An arc too short or too small for an
// interpreter becomes straight moves or nothing, never a whole turn. input
// holds the sector angles in degrees.
std::string gcode_program(const ContourInput& input, float display_mode,
                          const SolutionContour& contour, const GcodeSettings& settings);

}  // namespace kontur
