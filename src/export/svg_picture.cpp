#include "export/svg_picture.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "palette/run_palette.h"
#include "text/shared_strings.h"

namespace kontur {

namespace {

constexpr double LABEL_FONT_SIZE = 7;  // capitals about the glyphs' 5 pixels
constexpr double CAPTION_BASELINE = 5;

// Positions and sizes are single precision: their shortest text.
std::string number(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return {buffer, result.ptr};
}

std::string colour_of(const Palette& palette, int attribute) {
    const PaletteEntry& e = palette[static_cast<std::size_t>(attribute) % palette.size()];
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel_to_8bit(e.red),
                  channel_to_8bit(e.green), channel_to_8bit(e.blue));
    return text;
}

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
            default:
                out += c;
        }
    }
    return out;
}

std::string xy(const char* x_name, const char* y_name, PlanePoint p) {
    return std::string(" ") + x_name + "=\"" + number(p.x) + "\" " + y_name + "=\"" + number(p.y) +
           "\"";
}

std::string arc_path(const Fit& fit, const ContourArc& arc) {
    const PlanePoint c = fit.pixel_of(arc.centre.x, arc.centre.y);
    const double radius = fit.k * static_cast<double>(arc.radius);
    if (arc.whole_circle)
        return "<circle" + xy("cx", "cy", c) + " r=\"" + number(radius) + "\"/>";
    const PlanePoint from = point_on_circle(arc.centre.x, arc.centre.y, arc.radius, arc.start);
    const PlanePoint to = point_on_circle(arc.centre.x, arc.centre.y, arc.radius, arc.end);
    const PlanePoint p = fit.pixel_of(from.x, from.y), q = fit.pixel_of(to.x, to.y);
    double span = static_cast<double>(arc.end) - arc.start;
    if (span < 0)
        span += TWO_PI;
    // Counter-clockwise on a y-down picture is SVG's negative sweep.
    return "<path d=\"M " + number(p.x) + " " + number(p.y) + " A " + number(radius) + " " +
           number(radius) + " 0 " + (span > PI ? "1" : "0") + " 0 " + number(q.x) + " " +
           number(q.y) + "\"/>";
}

void append_solution(std::string& out, const SolutionPicture& picture, int row,
                     const Palette& palette) {
    const SolutionDrawing& d = picture.drawing;
    const int column = picture.solution_number - 1;
    // Half a pixel in, so that pixel centres fall where the screen's pixels are.
    out += "  <g id=\"fall" + std::to_string(picture.case_index + 1) + "-loesung" +
           std::to_string(picture.solution_number) + "\" transform=\"translate(" +
           number(column * SVG_CELL_WIDTH + 0.5) + " " + number(row * SVG_CELL_HEIGHT + 0.5) +
           ")\">\n";
    out += "    <text x=\"1\" y=\"" + number(CAPTION_BASELINE) + "\" fill=\"" +
           colour_of(palette, WHITE) + "\" font-family=\"monospace\" font-size=\"" +
           number(LABEL_FONT_SIZE) + "\">" + escaped(case_caption_utf8(picture.case_index)) +
           " \xE2\x80\x93 L\xC3\xB6sung " + std::to_string(picture.solution_number) + "</text>\n";
    const auto stroked = [&](int attribute) {
        return "    <g fill=\"none\" stroke=\"" + colour_of(palette, attribute) +
               "\" stroke-width=\"1\">\n";
    };
    if (d.aux_line_colour != 0) {
        out += stroked(d.aux_line_colour);
        for (const AuxLine& line : d.aux_lines)
            out += "      <line" + xy("x1", "y1", d.fit.pixel_of(line.from.x, line.from.y)) +
                   xy("x2", "y2", d.fit.pixel_of(line.to.x, line.to.y)) + "/>\n";
        out += "    </g>\n";
    }
    if (d.contour_colour != 0) {
        out += stroked(d.contour_colour);
        for (const ContourArc& arc : d.contour)
            out += "      " + arc_path(d.fit, arc) + "\n";
        out += "    </g>\n";
    }
    const auto guards = [&](const auto& circles, int attribute) {
        if (attribute == 0)
            return;
        out += stroked(attribute);
        for (const GuardCircle& guard : circles)
            out += "      <circle" +
                   xy("cx", "cy", d.fit.pixel_of(guard.centre.x, guard.centre.y)) + " r=\"" +
                   number(guard.radius) + "\"/>\n";
        out += "    </g>\n";
    };
    guards(d.centre_guards, d.centre_guard_colour);
    guards(d.point_guards, d.point_guard_colour);
    out += "    <g fill=\"" + colour_of(palette, WHITE) +
           "\" font-family=\"monospace\" font-size=\"" + number(LABEL_FONT_SIZE) + "\">\n";
    for (int i = 0; i < d.labels.count; ++i) {
        const PointLabel& label = d.labels.items[i];
        if (!label.corner)
            continue;
        const PlanePoint baseline{label.corner->x, label.corner->y + LABEL_HEIGHT};
        out += "      <text" + xy("x", "y", baseline) + " textLength=\"" + number(LABEL_WIDTH) +
               "\" lengthAdjust=\"spacingAndGlyphs\">" + escaped(label.text) + "</text>\n";
    }
    out += "    </g>\n  </g>\n";
}

}  // namespace

std::string svg_picture(const std::vector<SolutionPicture>& pictures) {
    const Palette palette = run_palette();
    const int rows = static_cast<int>(pictures.size() + 1) / 2;
    const int width = 2 * SVG_CELL_WIDTH, height = std::max(rows, 1) * SVG_CELL_HEIGHT;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
           std::to_string(width) + " " + std::to_string(height) +
           "\" shape-rendering=\"crispEdges\">\n";
    out += "  <title>Konturberechnung (Kreise)</title>\n";
    out += "  <rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" fill=\"" + colour_of(palette, BLACK) + "\"/>\n";
    if (pictures.empty())
        out += "  <text x=\"8\" y=\"20\" fill=\"" + colour_of(palette, LIGHT_RED) +
               "\" font-family=\"monospace\" font-size=\"14\">" + no_solution_text_utf8() +
               "</text>\n";
    for (std::size_t i = 0; i < pictures.size(); ++i)
        append_solution(out, pictures[i], static_cast<int>(i / 2), palette);
    out += "</svg>\n";
    return out;
}

}  // namespace kontur
