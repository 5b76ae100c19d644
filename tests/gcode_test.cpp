// The G-code writer on contours made by hand: the whole program of a small
// chain, the choice of G2 and G3, the centres as exact differences of written
// positions, and arcs too short for the written resolution.
#include "export/gcode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/example_input.h"

namespace kontur {
namespace {

ExactArc arc_of(ExactPoint centre, double radius, double start_angle, double sweep, bool ccw) {
    const double end_angle = start_angle + (ccw ? sweep : -sweep);
    const auto at = [&](double degrees) {
        return ExactPoint{centre.x + radius * std::cos(degrees * PI / 180),
                          centre.y + radius * std::sin(degrees * PI / 180)};
    };
    ExactArc arc;
    arc.centre = centre;
    arc.radius = radius;
    arc.start = at(start_angle);
    arc.end = at(end_angle);
    arc.start_angle = std::fmod(start_angle + 360, 360);
    arc.end_angle = std::fmod(end_angle + 360, 360);
    arc.sweep = sweep;
    arc.ccw = ccw;
    return arc;
}

// A chain of arcs, each starting where the one before ends.
SolutionContour chain_of(std::vector<ExactArc> arcs) {
    SolutionContour contour;
    contour.case_index = 2;
    contour.solution_number = 2;
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        if (i > 0)
            arcs[i].start = arcs[i - 1].end;
        contour.arc_storage[i] = arcs[i];
    }
    contour.arc_count = static_cast<int>(arcs.size());
    return contour;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The motion lines between the feed down and the move back up.
std::vector<std::string> moves_of(const std::string& program) {
    const std::vector<std::string> lines = lines_of(program);
    std::vector<std::string> moves;
    bool cutting = false;
    for (const std::string& line : lines) {
        if (line.rfind("G1 Z", 0) == 0)
            cutting = true;
        else if (line.rfind("G0 Z", 0) == 0 && cutting)
            break;
        else if (cutting)
            moves.push_back(line);
    }
    return moves;
}

TEST(Gcode, AChainIsOneProgramFromTheSafeHeightAndBack) {
    ContourInput in = testing::four_case_input();
    in.sector_angle_1 = 90;
    in.sector_angle_2 = 0;
    const SolutionContour contour =
        chain_of({arc_of({0, 0}, 2, 90, 90, false), arc_of({-3.5, 0}, 1.5, 0, 180, true)});
    const std::string program = gcode_program(in, 1, contour, {7.5, -1.25, 250});
    EXPECT_EQ(program,
              "(Konturberechnung Kreise)\n"
              "(Kreis 1: X1 = 0.000  Y1 = 0.000  R1 = 2.000)\n"
              "(Kreis 2: X2 = 10.000  Y2 = 0.000  R2 = 2.000)\n"
              "(Kreis 3: R3 = 8.000)\n"
              "(Sektorwinkel: 90 und 0 Grad  Darstellungsart: 1)\n"
              "(Fall 3: Zwischenliegende Kreise 1  Loesung 2)\n"
              "(mm  Sicherheitshoehe 7.5000  Tiefe -1.2500  Vorschub 250.0000 mm/min)\n"
              "G17 G21 G90 G91.1 G94\n"
              "G0 Z7.5000\n"
              "G0 X0.0000 Y2.0000\n"
              "G1 Z-1.2500 F250.0000\n"
              "G2 X2.0000 Y0.0000 I0.0000 J-2.0000\n"
              "G3 X-5.0000 Y0.0000 I-5.5000 J0.0000\n"
              "G0 Z7.5000\n"
              "M2\n");
}

// I and J are the written centre less the written start, so an interpreter
// finds the centre rounded once, not twice.
TEST(Gcode, CentresAreExactDifferencesOfWrittenPositions) {
    const SolutionContour contour =
        chain_of({arc_of({-0.00004, 999.99986}, 0.12345678, 10, 100, true)});
    const std::vector<std::string> moves =
        moves_of(gcode_program(testing::four_case_input(), 0, contour, {}));
    ASSERT_EQ(moves.size(), 1u);
    const ExactArc& a = contour.arcs()[0];
    const double start_x = std::round(a.start.x * 1e4) / 1e4;
    const double start_y = std::round(a.start.y * 1e4) / 1e4;
    double i = 0, j = 0;
    ASSERT_EQ(std::sscanf(moves[0].c_str(), "G3 X%*f Y%*f I%lf J%lf", &i, &j), 2) << moves[0];
    EXPECT_NEAR(start_x + i, -0.0000, 1e-9);
    EXPECT_NEAR(start_y + j, 999.9999, 1e-9);
}

struct ShortArc {
    const char* what;
    ExactArc arc;
    std::vector<std::string> moves;  // what is written after the feed down
};

TEST(Gcode, ArcsTooShortOrTooSmallAreNeverWholeTurns) {
    // The ends of a tiny arc 0.00003 apart round to different steps or the same.
    const ShortArc cases[] = {
        {"ends round to one position", arc_of({0, 0}, 1, 0.0005, 0.0011, true), {}},
        {"ends round apart", arc_of({0.00004, 0}, 0.01, 89.7, 0.3, true), {"G1 X0.0000 Y0.0100"}},
        {"nearly a whole turn",
         arc_of({0, 0}, 5, 0, 359.9999, true),
         {"G3 X-5.0000 Y0.0000 I-5.0000 J0.0000", "G3 X5.0000 Y0.0000 I5.0000 J0.0000"}},
        {"nearly a whole turn, clockwise",
         arc_of({0, 0}, 5, 0, 359.9999, false),
         {"G2 X-5.0000 Y0.0000 I-5.0000 J0.0000", "G2 X5.0000 Y0.0000 I5.0000 J0.0000"}},
        {"a turn of a circle below the resolution", arc_of({1, 1}, 0.00002, 0, 359, true), {}},
        {"a circle too small for an arc",
         arc_of({0, 0}, 0.001, 60, 359, true),
         {"G1 X-0.0005 Y-0.0009", "G1 X0.0005 Y0.0009"}},
    };
    for (const ShortArc& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string program =
            gcode_program(testing::four_case_input(), 0, chain_of({c.arc}), {});
        std::vector<std::string> moves = moves_of(program);
        EXPECT_EQ(moves, c.moves);
    }
}

}  // namespace
}  // namespace kontur
