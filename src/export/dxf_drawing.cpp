#include "export/dxf_drawing.h"

#include <array>
#include <charconv>

#include "screen/screen.h"

namespace kontur {

namespace {

// Nearest of the nine standard DXF colours (1 red, 2 yellow, 3 green, 4 cyan,
// 5 blue, 6 magenta, 7 white, 8 dark grey, 9 light grey) per attribute; black
// (attribute 0, never drawn) becomes white, as a layer cannot be black.
constexpr std::array<int, ATTRIBUTE_COUNT> DXF_COLOURS = {7, 5, 3, 4, 1, 6, 2, 9,
                                                          8, 5, 3, 4, 1, 6, 2, 7};

// Positions and sizes are single precision: their shortest text.
// A real value as every reader takes it: plain digits with a decimal point.
std::string real_text(const char* begin, const char* end) {
    std::string text(begin, end);
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

std::string number(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                      std::chars_format::fixed);
    return real_text(buffer, result.ptr);
}

std::string degrees_text(double degrees) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, degrees, std::chars_format::fixed, 9);
    return real_text(buffer, result.ptr);
}

// Screen angles run counter-clockwise as the screen shows them, with y
// downwards; the same points in a y-up frame lie at the negated angle.
double dxf_degrees(float screen_angle) {
    double degrees = -static_cast<double>(screen_angle) * 180.0 / PI;
    while (degrees < 0)
        degrees += 360.0;
    return degrees;
}

class DxfWriter {
  public:
    void group(int code, const std::string& value) {
        const std::string code_text = std::to_string(code);
        text_ += std::string(code_text.size() < 3 ? 3 - code_text.size() : 0, ' ') + code_text +
                 "\n" + value + "\n";
    }
    void group(int code, double value) { group(code, number(value)); }
    void group(int code, int value) { group(code, std::to_string(value)); }

    void entity(const char* kind, const std::string& layer) {
        group(0, kind);
        group(8, layer);
    }
    void point(int code, PlanePoint p) {
        group(code, static_cast<double>(p.x));
        group(code + 10, static_cast<double>(p.y));
        group(code + 20, 0.0);
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

struct Layer {
    std::string name;
    int attribute;
};

std::string solution_layer(const SolutionPicture& picture) {
    return "FALL" + std::to_string(picture.case_index + 1) + "_LOESUNG" +
           std::to_string(picture.solution_number);
}

// Group codes and values of one table entry, as written.
using Groups = std::vector<std::pair<int, std::string>>;

void write_table(DxfWriter& dxf, const char* name, const std::vector<Groups>& entries) {
    dxf.group(0, "TABLE");
    dxf.group(2, name);
    dxf.group(70, static_cast<int>(entries.size()));
    for (const Groups& entry : entries) {
        dxf.group(0, name);
        for (const auto& [code, value] : entry)
            dxf.group(code, value);
    }
    dxf.group(0, "ENDTAB");
}

void write_tables(DxfWriter& dxf, const std::vector<Layer>& layers) {
    dxf.group(0, "SECTION");
    dxf.group(2, "TABLES");
    write_table(
        dxf, "LTYPE",
        {{{2, "CONTINUOUS"}, {70, "0"}, {3, "Solid line"}, {72, "65"}, {73, "0"}, {40, "0.0"}}});
    std::vector<Groups> layer_entries;
    for (const Layer& layer : layers)
        layer_entries.push_back({{2, layer.name},
                                 {70, "0"},
                                 {62, std::to_string(dxf_colour_of(layer.attribute))},
                                 {6, "CONTINUOUS"}});
    write_table(dxf, "LAYER", layer_entries);
    write_table(dxf, "STYLE",
                {{{2, "STANDARD"},
                  {70, "0"},
                  {40, "0.0"},
                  {41, "1.0"},
                  {50, "0.0"},
                  {71, "0"},
                  {42, "1.0"},
                  {3, "txt"},
                  {4, ""}}});
    dxf.group(0, "ENDSEC");
}

void write_contour(DxfWriter& dxf, const std::string& layer, const SolutionDrawing& d) {
    for (const ContourArc& arc : d.contour) {
        dxf.entity(arc.whole_circle ? "CIRCLE" : "ARC", layer);
        dxf.point(10, arc.centre);
        dxf.group(40, static_cast<double>(arc.radius));
        if (arc.whole_circle)
            continue;
        // Counter-clockwise in the y-up frame: from the screen's end to its start.
        dxf.group(50, degrees_text(dxf_degrees(arc.end)));
        dxf.group(51, degrees_text(dxf_degrees(arc.start)));
    }
}

void write_aux_lines(DxfWriter& dxf, const std::string& layer, const SolutionDrawing& d) {
    for (const AuxLine& line : d.aux_lines) {
        dxf.entity("LINE", layer);
        dxf.point(10, line.from);
        dxf.point(11, line.to);
    }
}

void write_points(DxfWriter& dxf, const std::string& layer, const SolutionDrawing& d) {
    for (const PlanePoint& p :
         {d.centre_guards[2].centre, d.point_guards[0].centre, d.point_guards[1].centre}) {
        dxf.entity("POINT", layer);
        dxf.point(10, p);
    }
    for (int i = 0; i < d.labels.count; ++i) {
        const PointLabel& label = d.labels.items[i];
        if (!label.corner)
            continue;
        // The label's box on the screen, seen in the y-up frame: its top edge
        // there is the lower edge here, where the text stands.
        dxf.entity("TEXT", layer);
        dxf.point(10, drawing_units_of(d.fit, *label.corner));
        dxf.group(40, LABEL_HEIGHT / static_cast<double>(d.fit.k));
        dxf.group(1, std::string(label.text));
    }
}

}  // namespace

int dxf_colour_of(int attribute) {
    return DXF_COLOURS[static_cast<std::size_t>(attribute) % DXF_COLOURS.size()];
}

std::string dxf_drawing(const Calculation& calculation,
                        const std::vector<SolutionPicture>& pictures) {
    const ContourInput& in = calculation.input;
    std::vector<Layer> layers = {{"0", WHITE}, {"GEGEBEN", round_to_int(in.centre_guard_colour)}};
    for (const SolutionPicture& picture : pictures) {
        const std::string base = solution_layer(picture);
        const SolutionDrawing& d = picture.drawing;
        layers.push_back({base, d.contour_colour});
        layers.push_back({base + "_HILFSLINIEN", d.aux_line_colour});
        layers.push_back({base + "_PUNKTE", d.point_guard_colour});
    }
    DxfWriter dxf;
    dxf.group(0, "SECTION");
    dxf.group(2, "HEADER");
    dxf.group(9, "$ACADVER");
    dxf.group(1, "AC1009");
    dxf.group(0, "ENDSEC");
    write_tables(dxf, layers);
    dxf.group(0, "SECTION");
    dxf.group(2, "ENTITIES");
    for (const PlanePoint& m : {PlanePoint{in.x1, in.y1}, PlanePoint{in.x2, in.y2}}) {
        dxf.entity("POINT", "GEGEBEN");
        dxf.point(10, m);
    }
    for (const SolutionPicture& picture : pictures) {
        const std::string base = solution_layer(picture);
        const SolutionDrawing& d = picture.drawing;
        if (d.contour_colour != 0)
            write_contour(dxf, base, d);
        if (d.aux_line_colour != 0)
            write_aux_lines(dxf, base + "_HILFSLINIEN", d);
        write_points(dxf, base + "_PUNKTE", d);
    }
    dxf.group(0, "ENDSEC");
    dxf.group(0, "EOF");
    return dxf.text();
}

}  // namespace kontur
