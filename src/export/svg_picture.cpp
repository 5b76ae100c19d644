/*
 * Draws contours as an SVG page: a layer per solution with auxiliary lines, contour path and point
 * names, then a layer for the profile if one is given. svg_picture gets the label height and the
 * bounding box from drawing_frame and derives the margin, page size and viewBox from them. The
 * layers keep the calculation's upward y axis through scale(1,-1). The parts are strings joined in
 * document order, and without contours a small page with a message takes their place.
 */
#include "export/svg_picture.h"

#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>

#include "contour/drawing_layout.h"
#include "palette/run_palette.h"
#include "text/fixed_text.h"
#include "text/number_chars.h"
#include "text/shared_strings.h"

namespace kontur {

namespace {

// Room around everything, in label heights.
constexpr double MARGIN = 2;
// The page of a calculation without solutions.
constexpr double EMPTY_WIDTH = 100, EMPTY_HEIGHT = 20, EMPTY_TEXT_HEIGHT = 6;

// Millimetres to a micrometre, without trailing zeros.
std::string number(double value) {
    // Whatever would round to zero at six decimals becomes a plain 0, so a tiny negative value
    // does not turn into -0.
    if (std::abs(value) < 5e-7)
        return "0";
    char buffer[48];
    std::string_view text = fixed_decimal(std::abs(value), 6, buffer);
    // The six decimals guarantee a point that stops this loop before the whole digits: 100.000000
    // shrinks to "100." and then to 100, and 12.500000 to 12.5.
    while (text.back() == '0')
        text.remove_suffix(1);
    if (text.back() == '.')
        text.remove_suffix(1);
    // Appended: GCC 12 warns falsely (-Wrestrict) about a literal before a temporary.
    std::string result(value < 0 ? 1 : 0, '-');
    result += text;
    return result;
}

// The entered colours as they show on white paper.
std::string colour_of(float attribute) {
    const PaletteEntry e = paper_colour(static_cast<int>(attribute));
    // Room for seven characters, such as #ff0000, and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel_to_8bit(e.red),
                  channel_to_8bit(e.green), channel_to_8bit(e.blue));
    return text;
}

// Serves element text and double-quoted attributes alike. The bytes of multi-byte UTF-8 characters
// fall to the default branch and pass unchanged.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Only opens the group; the caller must append the closing tag.
std::string stroked_group(const std::string& id, float colour) {
    return "    <g id=\"" + id + "\" fill=\"none\" stroke=\"" + colour_of(colour) +
           "\" stroke-width=\"" + number(SVG_STROKE_WIDTH) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
}

// The chain as one path: it is cut in one go. SVG's positive sweep is
// counter-clockwise in the layer's y-up coordinates.
std::string chain_path(std::span<const ExactArc> arcs) {
    if (arcs.empty())
        return {};
    // Only the first start point is written. Each arc begins where the path stands, so the arcs
    // must come in order and join end to end.
    std::string d = "M " + number(arcs.front().start.x) + " " + number(arcs.front().start.y);
    // After the radii and a rotation of 0 come the large-arc and sweep flags. End points, radius
    // and direction still leave two possible arcs; the first flag picks one, 1 for a sweep of 270
    // degrees and 0 for 90.
    for (const ExactArc& arc : arcs)
        d += " A " + number(arc.radius) + " " + number(arc.radius) + " 0 " +
             (arc.sweep > 180 ? "1 " : "0 ") + (arc.ccw ? "1 " : "0 ") + number(arc.end.x) + " " +
             number(arc.end.y);
    return "      <path d=\"" + d + "\"/>\n";
}

void append_layer(std::string& out, const ContourInput& in, const SolutionContour& contour,
                  double names_height) {
    // Case index 0 with solution 2 gives fall1-loesung2. The inner groups add their own suffixes,
    // which keeps their ids apart.
    const std::string id = "fall" + std::to_string(contour.case_index + 1) + "-loesung" +
                           std::to_string(contour.solution_number);
    out += "  <g id=\"" + id + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" +
           escaped(case_caption_utf8(contour.case_index)) + " \xE2\x80\x93 L\xC3\xB6sung " +
           std::to_string(contour.solution_number) + "\" transform=\"scale(1,-1)\">\n";
    // Colour 0 leaves the whole group out, for these lines as for the contour below.
    if (in.aux_line_colour != 0) {
        out += stroked_group(id + "-hilfslinien", in.aux_line_colour);
        for (const ExactLine& line : contour.lines)
            if (line.has_length())
                out += "      <line x1=\"" + number(line.from.x) + "\" y1=\"" +
                       number(line.from.y) + "\" x2=\"" + number(line.to.x) + "\" y2=\"" +
                       number(line.to.y) + "\"/>\n";
        out += "    </g>\n";
    }
    if (in.contour_colour != 0) {
        out += stroked_group(id + "-kontur", in.contour_colour);
        out += chain_path(contour.arcs());
        out += "    </g>\n";
    }
    // Flipped back, so that the names read the right way up.
    const float text_colour = in.contour_colour != 0 ? in.contour_colour : float{WHITE};
    out += "    <g id=\"" + id + "-punkte\" transform=\"scale(1,-1)\" fill=\"" +
           colour_of(text_colour) + "\" font-family=\"sans-serif\" font-size=\"" +
           number(names_height) + "\">\n";
    for (const ContourPoint& point : contour.points) {
        const ExactPoint corner = label_corner(point, names_height);
        // The y is negated because this group's flip cancels the layer's: a corner at y = 5 is
        // written as -5, the very place on the page where the layer alone would put 5.
        out += "      <text x=\"" + number(corner.x) + "\" y=\"" + number(-corner.y) + "\">" +
               escaped(point.name) + "</text>\n";
    }
    out += "    </g>\n  </g>\n";
}

// The profile's layer: its loop as one closed path.
void append_profile_layer(std::string& out, const ContourInput& in, const CaseProfile& profile) {
    const std::string id = "fall" + std::to_string(profile.case_index + 1) + "-profil";
    out += "  <g id=\"" + id + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" +
           escaped(case_caption_utf8(profile.case_index)) +
           " \xE2\x80\x93 Profil\" transform=\"scale(1,-1)\">\n";
    if (in.contour_colour != 0) {
        std::string path = chain_path(profile.arcs());
        // Puts the closing command Z after the last end point, in front of the four characters
        // that end the element. The profile therefore needs at least one arc, since an empty path
        // has no such ending.
        path.insert(path.size() - std::string_view("\"/>\n").size(), " Z");
        out += stroked_group(id + "-kontur", in.contour_colour) + path + "    </g>\n";
    }
    out += "  </g>\n";
}

// Page size and viewBox get the same numbers, so one user unit is one millimetre or one inch: a
// width of 120 becomes 120mm with a viewBox 120 wide. top is measured in SVG's downward y.
std::string svg_head(double left, double top, double width, double height, LengthUnit unit) {
    const std::string unit_name = unit == LengthUnit::Inch ? "in" : "mm";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg id=\"kontur\" xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" "
           "width=\"" +
           number(width) + unit_name + "\" height=\"" + number(height) + unit_name +
           "\" viewBox=\"" + number(left) + " " + number(top) + " " + number(width) + " " +
           number(height) +
           "\">\n"
           "  <title>Konturberechnung (Kreise)</title>\n";
}

std::string entered_values(const ContourInput& in, LengthUnit unit) {
    // The German word for the dimensions is split after its escaped letter, because the following
    // e is a hex digit and would be read as part of the escape.
    return "  <desc>M1 = (" + plain_number(in.x1) + ", " + plain_number(in.y1) +
           ") R1 = " + plain_number(in.r1) + "; M2 = (" + plain_number(in.x2) + ", " +
           plain_number(in.y2) + ") R2 = " + plain_number(in.r2) + "; R3 = " + plain_number(in.r3) +
           "; Sektorwinkel " + std::to_string(static_cast<int>(in.sector_angle_1)) +
           "\xC2\xB0 und " + std::to_string(static_cast<int>(in.sector_angle_2)) +
           "\xC2\xB0; Ma\xC3\x9F" + "e in " + (unit == LengthUnit::Inch ? "Zoll" : "mm") +
           "</desc>\n";
}

}  // namespace

std::string svg_picture(const ContourInput& input, const ContourSet& contours,
                        const CaseProfile* profile, LengthUnit unit) {
    if (contours.empty())
        return svg_head(0, 0, EMPTY_WIDTH, EMPTY_HEIGHT, unit) + entered_values(input, unit) +
               "  <text x=\"" + number(EMPTY_TEXT_HEIGHT / 2) + "\" y=\"" +
               number(EMPTY_HEIGHT / 2 + EMPTY_TEXT_HEIGHT / 3) + "\" fill=\"" +
               colour_of(LIGHT_RED) + "\" font-family=\"sans-serif\" font-size=\"" +
               number(EMPTY_TEXT_HEIGHT) + "\">" + no_solution_text_utf8() + "</text>\n</svg>\n";
    // The profile's arcs are handed over for the frame as well; without a profile an empty span
    // stands in for them.
    const auto [height, box] =
        drawing_frame(contours, profile != nullptr ? profile->arcs() : std::span<const ExactArc>{});
    // A label height of 3 gives a margin of 6. A box from y = -10 to 40 then starts the page at
    // -46 and makes it 62 high.
    const double margin = MARGIN * height;
    // The layers turn y upwards: the page's top edge is the drawing's largest y.
    std::string out =
        svg_head(box.left - margin, -(box.top + margin), box.right - box.left + 2 * margin,
                 box.top - box.bottom + 2 * margin, unit) +
        entered_values(input, unit);
    for (const SolutionContour& contour : contours)
        append_layer(out, input, contour, height);
    // Comes last because SVG paints in document order, so the profile lies over the solutions.
    if (profile != nullptr)
        append_profile_layer(out, input, *profile);
    out += "</svg>\n";
    return out;
}

}  // namespace kontur
