/*
 * Checks the DXF text of a drawing by parsing it back. pairs_of splits the text into (code, value)
 * pairs, and entity_kinds and polylines_of reduce those pairs to counts and vertex lists that the
 * tests compare with the calculated contours. The tests of the writer's number format come first,
 * since the later exact comparisons of coordinates rest on reals that read back unchanged. The
 * example input gives eight solution contours, and the expected counts are built from that number.
 */
#include "export/dxf_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "contour/profile.h"
#include "export/contours.h"
#include "export/dxf_writer.h"
#include "support/example_input.h"

namespace kontur {
namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

// The file as (group code, value) pairs; a code line that is not a whole
// number right-aligned in three columns fails the test.
Pairs pairs_of(const std::string& dxf) {
    Pairs pairs;
    std::size_t at = 0;
    while (at < dxf.size()) {
        // Each pass takes two lines, the code and its value. When code_end is npos, code_end + 1
        // wraps to 0, so the second search is still defined and the check after it catches both
        // cases.
        const std::size_t code_end = dxf.find('\n', at);
        const std::size_t value_end = dxf.find('\n', code_end + 1);
        if (code_end == std::string::npos || value_end == std::string::npos) {
            ADD_FAILURE() << "a group without its value at " << at;
            break;
        }
        const std::string code = dxf.substr(at, code_end - at);
        EXPECT_GE(code.size(), 3u) << code;
        // stoi skips the padding, so " 40" becomes 40; a code without digits makes it throw, which
        // ends the test.
        pairs.emplace_back(std::stoi(code), dxf.substr(code_end + 1, value_end - code_end - 1));
        at = value_end + 1;
    }
    return pairs;
}

std::string drawing_of(const ContourInput& input, float mode = 0) {
    const Calculation calculation = calculate(input, mode);
    return dxf_drawing(calculation.input, calculation_contours(calculation));
}

// Counts the code 0 names inside the ENTITIES section. A section's name is the code 2 pair
// straight after SECTION; the look back at pairs[i - 1] keeps code 2 pairs elsewhere from
// switching the flag.
std::multiset<std::string> entity_kinds(const Pairs& pairs) {
    std::multiset<std::string> kinds;
    bool in_entities = false;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto& [code, value] = pairs[i];
        if (code == 2 && i > 0 && pairs[i - 1].second == "SECTION")
            in_entities = value == "ENTITIES";
        else if (code == 0 && value == "ENDSEC")
            in_entities = false;
        else if (code == 0 && in_entities)
            kinds.insert(value);
    }
    return kinds;
}

TEST(DxfReal, ShortestTextWithAPointAndNoExponent) {
    // 60.000000000000014 needs all its 17 digits to be told from the neighbouring doubles.
    // Negative zero loses its sign in the text and still passes the strtod check, since 0.0 ==
    // -0.0.
    const std::pair<double, const char*> table[] = {
        {5, "5.0"},
        {0.1, "0.1"},
        {-0.0, "0.0"},
        {-2.5, "-2.5"},
        {60.000000000000014, "60.000000000000014"},
        {1e-20, "0.00000000000000000001"},
        {1e21, "1000000000000000000000.0"},
    };
    for (const auto& [value, text] : table) {
        DxfWriter dxf;
        dxf.put(40, value);
        const std::string written = dxf.text().substr(std::string(" 40\n").size());
        EXPECT_EQ(written, std::string(text) + "\n");
        EXPECT_EQ(std::strtod(written.c_str(), nullptr), value);
    }
}

TEST(DxfWriter, FormatsEachValueAsItsCodeSays) {
    DxfWriter dxf;
    dxf.put(0, "ARC");
    // A handle is written in upper-case hexadecimal without padding, so 26 gives 1A and 255 gives
    // FF. Code 70 takes a double too but is written as a whole number: 4.0 becomes 4.
    dxf.put(5, DxfHandle{26});
    dxf.put(40, 2.0);
    dxf.put(70, 4.0);
    dxf.put(330, DxfHandle{255});
    EXPECT_EQ(dxf.text(), "  0\nARC\n  5\n1A\n 40\n2.0\n 70\n4\n330\nFF\n");
    EXPECT_THROW(dxf.put(8, 1.0), std::logic_error);     // a layer is a name
    EXPECT_THROW(dxf.put(40, "2.0"), std::logic_error);  // a radius is a real
    EXPECT_THROW(dxf.put(5, 26.0), std::logic_error);    // a handle is no number
    EXPECT_THROW(dxf.put(40, DxfHandle{2}), std::logic_error);
    EXPECT_THROW(dxf.put(1234, 1.0), std::logic_error);  // a code of no known kind
}

// The file of the example: the header declares millimetres, every handle is
// unique, the entities are arcs, lines and texts only, one text height, and
// every real is written with its decimal point.
TEST(DxfDrawing, ExampleFileIsWellFormed) {
    const Pairs pairs = pairs_of(drawing_of(testing::four_case_input()));
    std::map<std::string, std::string> header;
    // A header variable is a code 9 pair with its name, followed by its value. Stopping at the
    // first ENDSEC keeps the loop in the header, and the test of i + 1 keeps the look ahead in
    // range.
    for (std::size_t i = 0; i + 1 < pairs.size() && pairs[i].second != "ENDSEC"; ++i)
        if (pairs[i].first == 9)
            header[pairs[i].second] = pairs[i + 1].second;
    EXPECT_EQ(header["$ACADVER"], "AC1015");
    EXPECT_EQ(header["$INSUNITS"], "4");
    EXPECT_EQ(header["$MEASUREMENT"], "1");

    std::set<std::string> handles, heights;
    std::string kind;
    for (const auto& [code, value] : pairs) {
        if (code == 0)
            kind = value;
        if (code == 5 || code == 105) {
            EXPECT_TRUE(handles.insert(value).second) << "handle " << value << " twice";
        }
        if (code >= 10 && code <= 59) {
            EXPECT_NE(value.find('.'), std::string::npos) << code << " " << value;
            EXPECT_EQ(value.find_first_of("eE"), std::string::npos) << code << " " << value;
        }
        if (code == 40 && kind == "TEXT")
            heights.insert(value);
    }
    EXPECT_EQ(heights.size(), 1u);
    EXPECT_LT(std::stoul(*handles.rbegin(), nullptr, 16),
              std::stoul(header["$HANDSEED"], nullptr, 16));
    const std::multiset<std::string> kinds = entity_kinds(pairs);
    // Each contour brings three arcs, six lines and three texts, and the given centres two more
    // texts: 24 arcs, 48 lines and 26 texts. The sum in the last check leaves no room for another
    // kind.
    EXPECT_EQ(kinds.count("ARC"), 8u * 3);
    EXPECT_EQ(kinds.count("LINE"), 8u * 6);
    EXPECT_EQ(kinds.count("TEXT"), 2u + 8 * 3);
    EXPECT_EQ(kinds.size(), kinds.count("ARC") + kinds.count("LINE") + kinds.count("TEXT"));
}

// An element whose colour is 0 is left out, as the screen leaves it out.
TEST(DxfDrawing, ColourZeroLeavesItsElementsOut) {
    struct Row {
        const char* what;
        float ContourInput::*colour;
        const char* kind;
        // How many entities of that kind remain. Of the 26 texts the point guards are 16, two for
        // each contour, so 2 + 8 = 10 stay; the centre guards are the two given centres and one
        // for each contour, so 26 - 10 = 16 stay.
        std::size_t left;
    };
    const Row rows[] = {
        {"contour", &ContourInput::contour_colour, "ARC", 0},
        {"auxiliary lines", &ContourInput::aux_line_colour, "LINE", 0},
        {"point guards", &ContourInput::point_guard_colour, "TEXT", 2 + 8},
        {"centre guards", &ContourInput::centre_guard_colour, "TEXT", 8 * 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ContourInput input = testing::four_case_input();
        input.*row.colour = 0;
        EXPECT_EQ(entity_kinds(pairs_of(drawing_of(input))).count(row.kind), row.left);
    }
}

// The polylines of a file, in its order: layer, closed flag, and the
// vertices (x, y, bulge).
struct Polyline {
    std::string layer;
    bool closed = false;
    std::vector<std::array<double, 3>> vertices;
};
// Code 0 starts or ends a polyline, code 10 opens a vertex, and 20 and 42 fill in the vertex
// opened last. A 20 or 42 before the first 10 would call back() on an empty vector.
std::vector<Polyline> polylines_of(const Pairs& pairs) {
    std::vector<Polyline> found;
    bool inside = false;
    for (const auto& [code, value] : pairs) {
        if (code == 0) {
            inside = value == "LWPOLYLINE";
            if (inside)
                found.emplace_back();
        } else if (inside && code == 8) {
            found.back().layer = value;
        } else if (inside && code == 70) {
            found.back().closed = std::stoi(value) & 1;
        } else if (inside && code == 10) {
            found.back().vertices.push_back({std::stod(value), 0, 0});
        } else if (inside && code == 20) {
            found.back().vertices.back()[1] = std::stod(value);
        } else if (inside && code == 42) {
            found.back().vertices.back()[2] = std::stod(value);
        }
    }
    return found;
}

// With polylines each contour is one open LWPOLYLINE and the profile one
// closed one: a vertex at every arc's start with the bulge tan(sweep / 4),
// negative for a clockwise arc, and an open chain's end as its last vertex;
// the auxiliary lines stay lines.
TEST(DxfDrawing, PolylinesAreExactlyTheArcs) {
    const Calculation calculation = calculate(testing::four_case_input(), 0);
    const ContourSet contours = calculation_contours(calculation);
    // The case index counts from 0 while the layer names count from 1, so index 1 is drawn on
    // FALL2_PROFIL.
    const CaseProfile profile = case_profile(calculation.input, 1, 0);
    ASSERT_TRUE(profile.exists());
    const Pairs pairs = pairs_of(dxf_drawing(calculation.input, contours, &profile,
                                             LengthUnit::Millimetre, DxfPaths::Polylines));
    const std::multiset<std::string> kinds = entity_kinds(pairs);
    EXPECT_EQ(kinds.count("ARC"), 0u);
    EXPECT_EQ(kinds.count("LINE"), 8u * 6);
    const std::vector<Polyline> polylines = polylines_of(pairs);
    ASSERT_EQ(polylines.size(), 8u + 1);
    const auto check = [](const Polyline& polyline, std::span<const ExactArc> arcs, bool closed) {
        EXPECT_EQ(polyline.closed, closed);
        // A closed polyline returns to its first vertex by itself, so three arcs need three
        // vertices; an open one needs a fourth for the end of its last arc.
        ASSERT_EQ(polyline.vertices.size(), arcs.size() + (closed ? 0 : 1));
        for (std::size_t i = 0; i < arcs.size(); ++i) {
            // The sweep is in degrees, so a quarter of it in radians is sweep * pi / 720: a half
            // circle of 180 gives tan(pi / 4) = 1, a quarter circle of 90 about 0.414. The values
            // are compared exactly, so the drawing's tangent must round to the same double.
            const double bulge = std::tan(arcs[i].sweep * std::numbers::pi / 720);
            EXPECT_EQ(polyline.vertices[i][0], arcs[i].start.x);
            EXPECT_EQ(polyline.vertices[i][1], arcs[i].start.y);
            EXPECT_EQ(polyline.vertices[i][2], arcs[i].ccw ? bulge : -bulge);
        }
        if (!closed) {
            EXPECT_EQ(polyline.vertices.back()[0], arcs.back().end.x);
            EXPECT_EQ(polyline.vertices.back()[1], arcs.back().end.y);
        }
    };
    for (int i = 0; i < contours.count; ++i) {
        // Contours and polylines are matched by position, so the drawing must write them in the
        // order of storage; entries from count on are not looked at.
        const SolutionContour& contour = contours.storage[static_cast<std::size_t>(i)];
        SCOPED_TRACE(polylines[static_cast<std::size_t>(i)].layer);
        EXPECT_EQ(polylines[static_cast<std::size_t>(i)].layer,
                  "FALL" + std::to_string(contour.case_index + 1) + "_LOESUNG" +
                      std::to_string(contour.solution_number));
        check(polylines[static_cast<std::size_t>(i)], contour.arcs(), false);
    }
    EXPECT_EQ(polylines.back().layer, "FALL2_PROFIL");
    check(polylines.back(), profile.arcs(), true);
}

// Without solutions the drawing names the given centres where they are and
// says that there is no solution (its ö as \U+00F6), and its
// extents enclose all three texts.
TEST(DxfDrawing, WithoutSolutionsTheCentresAndTheMessageRemain) {
    ContourInput input = testing::four_case_input();
    input.x1 = -12.3f, input.y1 = 4.5f, input.x2 = 100;
    const Pairs pairs = pairs_of(drawing_of(input));
    EXPECT_EQ(entity_kinds(pairs), (std::multiset<std::string>{"TEXT", "TEXT", "TEXT"}));
    std::map<std::string, ExactPoint> corner_of;  // of each text
    std::map<std::string, std::string> layer_of;
    std::map<std::string, double> header;
    ExactPoint corner;
    std::string kind, layer, last_header;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto& [code, value] = pairs[i];
        if (code == 9)
            last_header = value;
        // last_header is set by a header variable and cleared at the section's end, which keeps
        // the coordinates of the entities out of header. The x and y of $EXTMIN end up under
        // $EXTMINx and $EXTMINy.
        if (code == 10 && !last_header.empty())
            header[last_header + "x"] = std::stod(value);
        if (code == 20 && !last_header.empty())
            header[last_header + "y"] = std::stod(value);
        if (code == 0 && value == "ENDSEC")
            last_header.clear();
        if (code == 0)
            kind = value;
        if (code == 8)
            layer = value;
        if (code == 10)
            corner.x = std::stod(value);
        if (code == 20)
            corner.y = std::stod(value);
        // Stores the text with the corner and layer seen last, so it relies on codes 8, 10 and 20
        // coming before code 1 within the entity.
        if (code == 1 && kind == "TEXT") {
            corner_of[value] = corner;
            layer_of[value] = layer;
        }
    }
    const std::string message = "Es gibt keine L\\U+00F6sung !";
    // The map is keyed by text, so a size of three also shows that the three texts differ.
    ASSERT_EQ(corner_of.size(), 3u);
    ASSERT_TRUE(corner_of.count(message));
    EXPECT_EQ(layer_of["M1"], "GEGEBEN");
    EXPECT_EQ(layer_of["M2"], "GEGEBEN");
    EXPECT_EQ(layer_of[message], "0");
    // The name stands to the right of its centre and less than one unit away; the exact offset is
    // left open.
    EXPECT_GT(corner_of["M1"].x, -12.3);
    EXPECT_LT(corner_of["M1"].x, -12.3 + 1);
    EXPECT_GT(corner_of["M2"].x, 100);
    EXPECT_LT(corner_of[message].y, 0);
    for (const auto& [text, at] : corner_of) {
        SCOPED_TRACE(text);
        EXPECT_GE(at.x, header["$EXTMINx"]);
        EXPECT_GE(at.y, header["$EXTMINy"]);
        EXPECT_LE(at.x, header["$EXTMAXx"]);
        EXPECT_LE(at.y, header["$EXTMAXy"]);
    }
    EXPECT_LE(header["$EXTMINx"], -12.3);
    EXPECT_GE(header["$EXTMAXx"], 100);
    EXPECT_GE(header["$EXTMAXy"], 4.5);
}

}  // namespace
}  // namespace kontur
