// The G-code writer on contours made by hand: the whole program of a small
// chain, the choice of G2 and G3, the centres as exact differences of written
// positions, and arcs too short for the written resolution.
#include "export/gcode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/example_input.h"
#include "support/german_messages.h"

namespace kontur {
namespace {

// The refusals are checked in their German wording.
const auto* const GERMAN = ::testing::AddGlobalTestEnvironment(new testing::GermanMessages);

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

// The comments that open the program of the example's contour 3.2, with
// sectors of 90 and 0 degrees in display mode 1.
constexpr const char* EXAMPLE_HEADER =
    "(Konturberechnung Kreise)\n"
    "(Kreis 1: X1 = 0.000  Y1 = 0.000  R1 = 2.000)\n"
    "(Kreis 2: X2 = 10.000  Y2 = 0.000  R2 = 2.000)\n"
    "(Kreis 3: R3 = 8.000)\n"
    "(Sektorwinkel: 90 und 0 Grad  Darstellungsart: 1)\n"
    "(Fall 3: Zwischenliegende Kreise 1  Loesung 2)\n";

TEST(Gcode, AChainIsOneProgramFromTheSafeHeightAndBack) {
    ContourInput in = testing::four_case_input();
    in.sector_angle_1 = 90;
    in.sector_angle_2 = 0;
    const SolutionContour contour =
        chain_of({arc_of({0, 0}, 2, 90, 90, false), arc_of({-3.5, 0}, 1.5, 0, 180, true)});
    const std::string program =
        gcode_program(in, 1, contour, {.safe_z = 7.5, .depth = -1.25, .feed = 250});
    EXPECT_EQ(program,
              std::string(EXAMPLE_HEADER) +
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

// With machining options the program is a whole one: the safety line, the
// tool and the spindle, every pass with its plunge, the path beside the line
// with its lead arcs, the spindle stopped after the last pass.
TEST(Gcode, MachiningOptionsMakeAWholeMachineProgram) {
    ContourInput in = testing::four_case_input();
    in.sector_angle_1 = 90;
    in.sector_angle_2 = 0;
    // Clockwise round (0, 0), then on, tangentially, counter-clockwise round (3.5, 0).
    const SolutionContour contour =
        chain_of({arc_of({0, 0}, 2, 90, 90, false), arc_of({3.5, 0}, 1.5, 180, 180, true)});
    GcodeSettings settings{.safe_z = 2, .depth = -1.5, .feed = 250};
    settings.tool_diameter = 1;
    settings.side = ToolSide::Right;  // the tool climbs from the contour's end back
    settings.plunge_feed = 60;
    settings.step_down = 1;
    settings.tool = 4;
    settings.spindle = 9000.4;
    settings.unit = LengthUnit::Inch;
    EXPECT_EQ(gcode_program(in, 1, contour, settings),
              std::string(EXAMPLE_HEADER) +
                  "(Zoll  Sicherheitshoehe 2.0000  Tiefe -1.5000  Vorschub 250.0000 Zoll/min)\n"
                  "(Fraeser 1.0000  rechts  Gleichlauf  Anfahrbogen 0.5000)\n"
                  "(2 Durchgaenge  Zustellung 1.0000  Eintauchvorschub 60.0000 Zoll/min)\n"
                  "G17 G20 G40 G49 G80 G90 G91.1 G94\n"
                  "T4 M6\n"
                  "M3 S9000\n"
                  "G0 Z2.0000\n"
                  "G0 X6.0000 Y0.5000\n"
                  "G1 Z-1.0000 F60.0000\n"
                  "G3 X5.5000 Y0.0000 I0.0000 J-0.5000 F250.0000\n"
                  "G2 X1.5000 Y0.0000 I-2.0000 J0.0000\n"
                  "G3 X0.0000 Y1.5000 I-1.5000 J0.0000\n"
                  "G3 X-0.5000 Y1.0000 I0.0000 J-0.5000\n"
                  "G0 Z2.0000\n"
                  "G0 X6.0000 Y0.5000\n"
                  "G1 Z-1.5000 F60.0000\n"
                  "G3 X5.5000 Y0.0000 I0.0000 J-0.5000 F250.0000\n"
                  "G2 X1.5000 Y0.0000 I-2.0000 J0.0000\n"
                  "G3 X0.0000 Y1.5000 I-1.5000 J0.0000\n"
                  "G3 X-0.5000 Y1.0000 I0.0000 J-0.5000\n"
                  "G0 Z2.0000\n"
                  "M5\n"
                  "M2\n");
}

TEST(Gcode, PassesGoDownByTheStepToTheDepth) {
    struct Passes {
        double depth, step_down;
        std::vector<std::string> plunges;
    };
    const Passes cases[] = {
        {-1.5, 0, {"G1 Z-1.5000 F100.0000"}},
        {-1.5, 0.5, {"G1 Z-0.5000 F100.0000", "G1 Z-1.0000 F100.0000", "G1 Z-1.5000 F100.0000"}},
        {-1.5, 0.7, {"G1 Z-0.7000 F100.0000", "G1 Z-1.4000 F100.0000", "G1 Z-1.5000 F100.0000"}},
        {-0.3, 2, {"G1 Z-0.3000 F100.0000"}},
        {1, 0.5, {"G1 Z1.0000 F100.0000"}},  // above the work: one pass
    };
    const SolutionContour contour = chain_of({arc_of({0, 0}, 2, 90, 90, false)});
    for (const Passes& c : cases) {
        SCOPED_TRACE(c.step_down);
        GcodeSettings settings{.safe_z = 5, .depth = c.depth, .feed = 100};
        settings.step_down = c.step_down;
        settings.tool = 1;
        std::vector<std::string> plunges;
        for (const std::string& line :
             lines_of(gcode_program(testing::four_case_input(), 0, contour, settings)))
            if (line.rfind("G1 Z", 0) == 0)
                plunges.push_back(line);
        EXPECT_EQ(plunges, c.plunges);
        EXPECT_EQ(gcode_pass_count(settings), static_cast<long long>(c.plunges.size()));
    }
}

TEST(Gcode, ASideThatDoesNotFitOrAToolTooLargeIsRefused) {
    const SolutionContour contour = chain_of({arc_of({0, 0}, 2, 90, 90, true)});
    GcodeSettings outside;
    outside.side = ToolSide::Outside;
    EXPECT_THROW(gcode_program(testing::four_case_input(), 0, contour, outside), GcodeRefused);
    GcodeSettings large;
    large.side = ToolSide::Left;  // the centre's side of a counter-clockwise arc
    large.tool_diameter = 4;
    try {
        gcode_program(testing::four_case_input(), 0, contour, large);
        ADD_FAILURE() << "a tool of radius 2 along a circle of radius 2 was not refused";
    } catch (const GcodeRefused& refused) {
        EXPECT_STREQ(refused.what(),
                     "Fr\xC3\xA4ser zu gro\xC3\x9F: der Bogen auf Kreis 1 (Radius 2.0000) ist "
                     "nicht gr\xC3\xB6\xC3\x9F"
                     "er als der halbe Fr\xC3\xA4serdurchmesser 2.0000, die Bahn des "
                     "Fr\xC3\xA4sers verschw\xC3\xA4nde dort");
    }
}

}  // namespace
}  // namespace kontur
