#include "export/dxf_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <vector>

#include "contour/drawing_layout.h"
#include "export/dxf_writer.h"
#include "text/shared_strings.h"

namespace kontur {

namespace {

// Nearest of the nine standard DXF colours (1 red, 2 yellow, 3 green, 4 cyan,
// 5 blue, 6 magenta, 7 white, 8 dark grey, 9 light grey) per attribute; black
// (attribute 0, never drawn) becomes white, as a layer cannot be black.
constexpr std::array<int, ATTRIBUTE_COUNT> DXF_COLOURS = {7, 5, 3, 4, 1, 6, 2, 9,
                                                          8, 5, 3, 4, 1, 6, 2, 7};

// $INSUNITS 4 is millimetres; $MEASUREMENT 1 is metric.
constexpr int MILLIMETRES = 4;
constexpr int METRIC = 1;
// $INSUNITS 1 is inches; $MEASUREMENT 0 is imperial.
constexpr int INCHES = 1;
constexpr int IMPERIAL = 0;

constexpr std::string_view CONTINUOUS = "Continuous";
// The text style's font: a TrueType font that CAD programs resolve (or
// replace by their own without complaint) and that the common Python
// renderer finds wherever it draws, as it brings DejaVu Sans along.
constexpr std::string_view TEXT_FONT = "DejaVuSans.ttf";
constexpr std::string_view STANDARD = "Standard";
constexpr std::string_view MODEL_SPACE = "*Model_Space";
constexpr std::string_view PAPER_SPACE = "*Paper_Space";

struct Layer {
    std::string name;
    int attribute;
};

std::string solution_layer(const SolutionContour& contour) {
    return "FALL" + std::to_string(contour.case_index + 1) + "_LOESUNG" +
           std::to_string(contour.solution_number);
}

std::string profile_layer(const CaseProfile& profile) {
    return "FALL" + std::to_string(profile.case_index + 1) + "_PROFIL";
}

const char* const AUX_SUFFIX = "_HILFSLINIEN";
const char* const POINTS_SUFFIX = "_PUNKTE";
const char* const GIVEN_LAYER = "GEGEBEN";
const char* const ZERO_LAYER = "0";

int attribute_of(float colour) {
    return round_to_int(colour);
}

// The handles that records refer to, made before anything is written.
struct Handles {
    DxfHandle vport_table, ltype_table, layer_table, style_table, view_table, ucs_table,
        appid_table, dimstyle_table, block_record_table;
    DxfHandle model_record, paper_record, model_layout, paper_layout;
    DxfHandle root_dictionary, group_dictionary, layout_dictionary;
};

Handles make_handles(DxfWriter& dxf) {
    Handles h{};
    for (DxfHandle* handle :
         {&h.vport_table, &h.ltype_table, &h.layer_table, &h.style_table, &h.view_table,
          &h.ucs_table, &h.appid_table, &h.dimstyle_table, &h.block_record_table, &h.model_record,
          &h.paper_record, &h.model_layout, &h.paper_layout, &h.root_dictionary,
          &h.group_dictionary, &h.layout_dictionary})
        *handle = dxf.new_handle();
    return h;
}

void begin_section(DxfWriter& dxf, std::string_view name) {
    dxf.put(0, "SECTION");
    dxf.put(2, name);
}

void end_section(DxfWriter& dxf) {
    dxf.put(0, "ENDSEC");
}

void begin_table(DxfWriter& dxf, std::string_view name, DxfHandle handle, int entries) {
    dxf.put(0, "TABLE");
    dxf.put(2, name);
    dxf.put(5, handle);
    dxf.put(330, DxfHandle{});
    dxf.put(100, "AcDbSymbolTable");
    dxf.put(70, entries);
}

// The common head of a table record; dimension styles take their handle
// under code 105.
void begin_record(DxfWriter& dxf, std::string_view kind, DxfHandle table, std::string_view marker,
                  std::string_view name, int handle_code = 5) {
    dxf.put(0, kind);
    dxf.put(handle_code, dxf.new_handle());
    dxf.put(330, table);
    dxf.put(100, "AcDbSymbolTableRecord");
    dxf.put(100, marker);
    dxf.put(2, name);
    dxf.put(70, 0);
}

void write_line_types(DxfWriter& dxf, const Handles& h) {
    constexpr std::string_view NAMES[] = {"ByBlock", "ByLayer", CONTINUOUS};
    begin_table(dxf, "LTYPE", h.ltype_table, std::size(NAMES));
    for (const std::string_view name : NAMES) {
        begin_record(dxf, "LTYPE", h.ltype_table, "AcDbLinetypeTableRecord", name);
        dxf.put(3, name == CONTINUOUS ? "Solid line" : "");
        dxf.put(72, 65);
        dxf.put(73, 0);
        dxf.put(40, 0.0);
    }
    dxf.put(0, "ENDTAB");
}

void write_layers(DxfWriter& dxf, const Handles& h, const std::vector<Layer>& layers) {
    begin_table(dxf, "LAYER", h.layer_table, static_cast<int>(layers.size()));
    for (const Layer& layer : layers) {
        begin_record(dxf, "LAYER", h.layer_table, "AcDbLayerTableRecord", layer.name);
        dxf.put(62, dxf_colour_of(layer.attribute));
        dxf.put(6, CONTINUOUS);
        dxf.put(370, -3);  // the default line weight
    }
    dxf.put(0, "ENDTAB");
}

void write_text_style(DxfWriter& dxf, const Handles& h) {
    begin_table(dxf, "STYLE", h.style_table, 1);
    begin_record(dxf, "STYLE", h.style_table, "AcDbTextStyleTableRecord", STANDARD);
    dxf.put(40, 0.0);  // no fixed height: each text has its own
    dxf.put(41, 1.0);
    dxf.put(50, 0.0);
    dxf.put(71, 0);
    dxf.put(42, 1.0);
    dxf.put(3, TEXT_FONT);
    dxf.put(4, "");
    dxf.put(0, "ENDTAB");
}

void write_empty_table(DxfWriter& dxf, std::string_view name, DxfHandle handle) {
    begin_table(dxf, name, handle, 0);
    dxf.put(0, "ENDTAB");
}

void write_tables(DxfWriter& dxf, const Handles& h, const std::vector<Layer>& layers) {
    begin_section(dxf, "TABLES");
    write_empty_table(dxf, "VPORT", h.vport_table);
    write_line_types(dxf, h);
    write_layers(dxf, h, layers);
    write_text_style(dxf, h);
    write_empty_table(dxf, "VIEW", h.view_table);
    write_empty_table(dxf, "UCS", h.ucs_table);

    begin_table(dxf, "APPID", h.appid_table, 1);
    begin_record(dxf, "APPID", h.appid_table, "AcDbRegAppTableRecord", "ACAD");
    dxf.put(0, "ENDTAB");

    begin_table(dxf, "DIMSTYLE", h.dimstyle_table, 1);
    dxf.put(100, "AcDbDimStyleTable");
    begin_record(dxf, "DIMSTYLE", h.dimstyle_table, "AcDbDimStyleTableRecord", STANDARD, 105);
    dxf.put(0, "ENDTAB");

    begin_table(dxf, "BLOCK_RECORD", h.block_record_table, 2);
    for (const auto& [name, record, layout] :
         {std::tuple{MODEL_SPACE, h.model_record, h.model_layout},
          std::tuple{PAPER_SPACE, h.paper_record, h.paper_layout}}) {
        dxf.put(0, "BLOCK_RECORD");
        dxf.put(5, record);
        dxf.put(330, h.block_record_table);
        dxf.put(100, "AcDbSymbolTableRecord");
        dxf.put(100, "AcDbBlockTableRecord");
        dxf.put(2, name);
        dxf.put(340, layout);
    }
    dxf.put(0, "ENDTAB");
    end_section(dxf);
}

// The common head of an entity owned by a block record.
void begin_owned(DxfWriter& dxf, std::string_view kind, DxfHandle owner, std::string_view layer) {
    dxf.put(0, kind);
    dxf.put(5, dxf.new_handle());
    dxf.put(330, owner);
    dxf.put(100, "AcDbEntity");
    dxf.put(8, layer);
}

void write_blocks(DxfWriter& dxf, const Handles& h) {
    begin_section(dxf, "BLOCKS");
    for (const auto& [name, record] :
         {std::pair{MODEL_SPACE, h.model_record}, std::pair{PAPER_SPACE, h.paper_record}}) {
        begin_owned(dxf, "BLOCK", record, "0");
        dxf.put(100, "AcDbBlockBegin");
        dxf.put(2, name);
        dxf.put(70, 0);
        dxf.point(10, {});
        dxf.put(3, name);
        dxf.put(1, "");
        begin_owned(dxf, "ENDBLK", record, "0");
        dxf.put(100, "AcDbBlockEnd");
    }
    end_section(dxf);
}

// The common head of an entity in model space.
void begin_entity(DxfWriter& dxf, const Handles& h, std::string_view kind, std::string_view layer) {
    dxf.put(0, kind);
    dxf.put(5, dxf.new_handle());
    dxf.put(330, h.model_record);
    dxf.put(100, "AcDbEntity");
    dxf.put(8, layer);
}

// A DXF arc runs counter-clockwise from its start angle to its end angle.
void write_arc(DxfWriter& dxf, const Handles& h, std::string_view layer, const ExactArc& arc) {
    begin_entity(dxf, h, "ARC", layer);
    dxf.put(100, "AcDbCircle");
    dxf.point(10, arc.centre);
    dxf.put(40, arc.radius);
    dxf.put(100, "AcDbArc");
    dxf.put(50, arc.ccw ? arc.start_angle : arc.end_angle);
    dxf.put(51, arc.ccw ? arc.end_angle : arc.start_angle);
}

// A chain of arcs as one lightweight polyline: a vertex at each arc's start
// with the bulge tan(sweep / 4), positive counter-clockwise, and the last
// arc's end as the last vertex of an open chain; a closed one (a profile)
// ends where it began, which the closed flag joins.
void write_polyline(DxfWriter& dxf, const Handles& h, std::string_view layer,
                    std::span<const ExactArc> arcs, bool closed) {
    constexpr int CLOSED = 1, OPEN = 0;
    const std::size_t vertices = arcs.size() + (closed ? 0 : 1);
    begin_entity(dxf, h, "LWPOLYLINE", layer);
    dxf.put(100, "AcDbPolyline");
    dxf.put(90, static_cast<double>(vertices));
    dxf.put(70, closed ? CLOSED : OPEN);
    for (const ExactArc& arc : arcs) {
        dxf.put(10, arc.start.x);
        dxf.put(20, arc.start.y);
        const double bulge = std::tan(arc.sweep * std::numbers::pi / 720);
        dxf.put(42, arc.ccw ? bulge : -bulge);
    }
    if (!closed) {
        dxf.put(10, arcs.back().end.x);
        dxf.put(20, arcs.back().end.y);
    }
}

// The order in which a chain's arcs are written. A CAM program that joins
// arcs into paths walks from its first arc's own start (a DXF arc starts at
// its counter-clockwise end) on to the first arc in the file that touches the
// point reached. Where a whole-turn sector leaves its touching point and
// comes back to it, that walk could close the circle and stop, so the first
// arc written starts at an end of the chain and the rest follow it.
std::array<int, MAX_CONTOUR_ARCS> writing_order(std::span<const ExactArc> arcs) {
    const int n = static_cast<int>(arcs.size());
    std::array<int, MAX_CONTOUR_ARCS> order{};
    for (int i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = i;
    if (n < 2 || arcs.front().ccw)
        return order;  // the first arc starts where the chain does
    if (!arcs.back().ccw) {
        std::reverse(order.begin(), order.begin() + n);  // the last one starts at its end
        return order;
    }
    // A whole turn at either end begins and ends at the chain's end: its
    // second half, written first, starts there.
    const auto whole_turn = [&arcs](int first) {
        return arcs[static_cast<std::size_t>(first)].circle ==
                   arcs[static_cast<std::size_t>(first + 1)].circle &&
               arcs[static_cast<std::size_t>(first)].circle != THIRD_CIRCLE;
    };
    if (whole_turn(0)) {
        std::swap(order[0], order[1]);
    } else if (whole_turn(n - 2)) {
        std::reverse(order.begin(), order.begin() + n);
        std::swap(order[0], order[1]);
    }
    return order;
}

void write_line(DxfWriter& dxf, const Handles& h, std::string_view layer, const ExactLine& line) {
    begin_entity(dxf, h, "LINE", layer);
    dxf.put(100, "AcDbLine");
    dxf.point(10, line.from);
    dxf.point(11, line.to);
}

void write_text(DxfWriter& dxf, const Handles& h, std::string_view layer, ExactPoint corner,
                std::string_view text, double height) {
    begin_entity(dxf, h, "TEXT", layer);
    dxf.put(100, "AcDbText");
    dxf.point(10, corner);
    dxf.put(40, height);
    dxf.put(1, text);
    dxf.put(7, STANDARD);
    dxf.put(100, "AcDbText");
}

void write_label(DxfWriter& dxf, const Handles& h, std::string_view layer,
                 const ContourPoint& point, double height) {
    write_text(dxf, h, layer, label_corner(point, height), point.name, height);
}

// Which points a view names: the touching points with their protection
// circles, the centres with theirs.
struct ShownNames {
    bool centres, touches;
};

ShownNames shown_names(const ContourInput& input) {
    return {attribute_of(input.centre_guard_colour) != 0,
            attribute_of(input.point_guard_colour) != 0};
}

// The given centres of a calculation, as the contours name them.
std::array<ContourPoint, 2> given_centres(const ContourInput& input) {
    const EnteredCircles entered = entered_circles(input);
    return {{{CENTRE_1_NAME, entered.m1}, {CENTRE_2_NAME, entered.m2}}};
}

// A drawing without solutions still shows where the given circles are, and
// says that there is no solution.
void write_no_solution_entities(DxfWriter& dxf, const Handles& h, const ContourInput& input,
                                const NoSolutionFrame& layout, std::string_view message) {
    begin_section(dxf, "ENTITIES");
    if (shown_names(input).centres)
        for (const ContourPoint& centre : given_centres(input))
            write_label(dxf, h, GIVEN_LAYER, centre, layout.frame.label_height);
    write_text(dxf, h, ZERO_LAYER, layout.message_corner, message, layout.frame.label_height);
    end_section(dxf);
}

void write_entities(DxfWriter& dxf, const Handles& h, const ContourInput& input,
                    const ContourSet& contours, const CaseProfile* profile, DxfPaths paths,
                    double height) {
    const bool polylines = paths == DxfPaths::Polylines;
    const ShownNames shown = shown_names(input);
    begin_section(dxf, "ENTITIES");
    if (shown.centres && !contours.empty())
        for (int i : {0, 1})  // M1 and M2, the same in every contour
            write_label(dxf, h, GIVEN_LAYER, contours.begin()->points[static_cast<std::size_t>(i)],
                        height);
    for (const SolutionContour& contour : contours) {
        const std::string layer = solution_layer(contour);
        if (attribute_of(input.contour_colour) != 0 && polylines && !contour.arcs().empty()) {
            write_polyline(dxf, h, layer, contour.arcs(), false);
        } else if (attribute_of(input.contour_colour) != 0) {
            const auto arcs = contour.arcs();
            const auto order = writing_order(arcs);
            for (std::size_t i = 0; i < arcs.size(); ++i)
                write_arc(dxf, h, layer, arcs[static_cast<std::size_t>(order[i])]);
        }
        if (attribute_of(input.aux_line_colour) != 0)
            for (const ExactLine& line : contour.lines)
                if (line.has_length())
                    write_line(dxf, h, layer + AUX_SUFFIX, line);
        const std::string points_layer = layer + POINTS_SUFFIX;
        if (shown.centres)
            write_label(dxf, h, points_layer, contour.points[2], height);
        if (shown.touches)
            for (std::size_t i : {3u, 4u})
                write_label(dxf, h, points_layer, contour.points[i], height);
    }
    // A closed loop: a CAM program that joins arcs closes it from any of them.
    if (profile != nullptr && attribute_of(input.contour_colour) != 0) {
        if (polylines && !profile->arcs().empty())
            write_polyline(dxf, h, profile_layer(*profile), profile->arcs(), true);
        else
            for (const ExactArc& arc : profile->arcs())
                write_arc(dxf, h, profile_layer(*profile), arc);
    }
    end_section(dxf);
}

void write_dictionary_head(DxfWriter& dxf, DxfHandle handle, DxfHandle owner) {
    dxf.put(0, "DICTIONARY");
    dxf.put(5, handle);
    dxf.put(330, owner);
    dxf.put(100, "AcDbDictionary");
    dxf.put(281, 1);
}

// A layout with the plot settings a reader expects; model space is tab 0.
void write_layout(DxfWriter& dxf, const Handles& h, DxfHandle handle, std::string_view name,
                  int tab, DxfHandle record, const ExactBox& box) {
    dxf.put(0, "LAYOUT");
    dxf.put(5, handle);
    dxf.put(330, h.layout_dictionary);
    dxf.put(100, "AcDbPlotSettings");
    dxf.put(1, "");
    dxf.put(2, "none_device");
    dxf.put(4, "");
    dxf.put(6, "");
    for (int code = 40; code <= 49; ++code)
        dxf.put(code, 0.0);
    for (const int code : {140, 141})
        dxf.put(code, 0.0);
    for (const int code : {142, 143})
        dxf.put(code, 1.0);
    dxf.put(70, tab == 0 ? 1024 : 0);
    dxf.put(72, 1);  // millimetres on paper
    dxf.put(73, 0);
    dxf.put(74, 5);
    dxf.put(7, "");
    dxf.put(75, 16);
    dxf.put(147, 1.0);
    for (const int code : {148, 149})
        dxf.put(code, 0.0);
    dxf.put(100, "AcDbLayout");
    dxf.put(1, name);
    dxf.put(70, 1);
    dxf.put(71, tab);
    dxf.put(10, 0.0);
    dxf.put(20, 0.0);
    dxf.put(11, 420.0);
    dxf.put(21, 297.0);
    dxf.point(12, {});
    dxf.point(14, {box.left, box.bottom});
    dxf.point(15, {box.right, box.top});
    dxf.put(146, 0.0);
    dxf.point(13, {});
    dxf.point(16, {1, 0});
    dxf.point(17, {0, 1});
    dxf.put(76, 1);
    dxf.put(330, record);
}

void write_objects(DxfWriter& dxf, const Handles& h, const ExactBox& box) {
    begin_section(dxf, "OBJECTS");
    write_dictionary_head(dxf, h.root_dictionary, DxfHandle{});
    dxf.put(3, "ACAD_GROUP");
    dxf.put(350, h.group_dictionary);
    dxf.put(3, "ACAD_LAYOUT");
    dxf.put(350, h.layout_dictionary);
    write_dictionary_head(dxf, h.group_dictionary, h.root_dictionary);
    write_dictionary_head(dxf, h.layout_dictionary, h.root_dictionary);
    dxf.put(3, "Model");
    dxf.put(350, h.model_layout);
    dxf.put(3, "Layout1");
    dxf.put(350, h.paper_layout);
    write_layout(dxf, h, h.model_layout, "Model", 0, h.model_record, box);
    write_layout(dxf, h, h.paper_layout, "Layout1", 1, h.paper_record, box);
    end_section(dxf);
}

void write_header(DxfWriter& dxf, DxfHandle handle_seed, const ExactBox& box, LengthUnit unit) {
    begin_section(dxf, "HEADER");
    dxf.put(9, "$ACADVER");
    dxf.put(1, "AC1015");
    dxf.put(9, "$HANDSEED");
    dxf.put(5, handle_seed);
    dxf.put(9, "$INSUNITS");
    dxf.put(70, unit == LengthUnit::Inch ? INCHES : MILLIMETRES);
    dxf.put(9, "$MEASUREMENT");
    dxf.put(70, unit == LengthUnit::Inch ? IMPERIAL : METRIC);
    dxf.put(9, "$EXTMIN");
    dxf.point(10, {box.left, box.bottom});
    dxf.put(9, "$EXTMAX");
    dxf.point(10, {box.right, box.top});
    end_section(dxf);
    begin_section(dxf, "CLASSES");
    end_section(dxf);
}

// The header is written first: its $HANDSEED, which must lie above every
// handle of the file, is a bound on their number. The records beyond the
// layers and the entities take fewer than FIXED_HANDLES; each contour at most
// its three layers, its arcs, its lines and three names; a profile its layer
// and its arcs.
constexpr unsigned FIXED_HANDLES = 64;
constexpr unsigned HANDLES_PER_CONTOUR = 3 + MAX_CONTOUR_ARCS + CONTOUR_LINE_COUNT + 3;
constexpr unsigned HANDLES_PER_PROFILE = 1 + MAX_PROFILE_ARCS;

unsigned handle_bound(const ContourSet& contours, const CaseProfile* profile) {
    return FIXED_HANDLES + HANDLES_PER_CONTOUR * static_cast<unsigned>(contours.count) +
           (profile != nullptr ? HANDLES_PER_PROFILE : 0);
}

// About the size of the file without contours, and of what each adds.
constexpr std::size_t FILE_BYTES = 8192;
constexpr std::size_t CONTOUR_BYTES = 6144;

std::vector<Layer> layers_of(const ContourInput& in, const ContourSet& contours,
                             const CaseProfile* profile) {
    std::vector<Layer> layers = {{ZERO_LAYER, WHITE},
                                 {GIVEN_LAYER, attribute_of(in.centre_guard_colour)}};
    for (const SolutionContour& contour : contours) {
        const std::string base = solution_layer(contour);
        layers.push_back({base, attribute_of(in.contour_colour)});
        layers.push_back({base + AUX_SUFFIX, attribute_of(in.aux_line_colour)});
        layers.push_back({base + POINTS_SUFFIX, attribute_of(in.point_guard_colour)});
    }
    if (profile != nullptr)
        layers.push_back({profile_layer(*profile), attribute_of(in.contour_colour)});
    return layers;
}

}  // namespace

int dxf_colour_of(int attribute) {
    return DXF_COLOURS[static_cast<std::size_t>(attribute) % DXF_COLOURS.size()];
}

std::string dxf_drawing(const ContourInput& input, const ContourSet& contours,
                        const CaseProfile* profile, LengthUnit unit, DxfPaths paths) {
    const std::string message = dxf_unicode_text(no_solution_text_utf8());
    const std::array<ContourPoint, 2> centres = given_centres(input);
    // The message's characters, each one byte in code page 437.
    const NoSolutionFrame no_solution =
        no_solution_frame(centres[0], centres[1], std::string_view(NO_SOLUTION_TEXT).size());
    const auto [height, box] =
        contours.empty()
            ? no_solution.frame
            : drawing_frame(contours,
                            profile != nullptr ? profile->arcs() : std::span<const ExactArc>{});
    DxfWriter dxf;
    dxf.text().reserve(FILE_BYTES + CONTOUR_BYTES * static_cast<std::size_t>(contours.count));
    const unsigned seed = handle_bound(contours, profile);
    write_header(dxf, DxfHandle{seed}, box, unit);
    const Handles handles = make_handles(dxf);
    write_tables(dxf, handles, layers_of(input, contours, profile));
    write_blocks(dxf, handles);
    if (contours.empty())
        write_no_solution_entities(dxf, handles, input, no_solution, message);
    else
        write_entities(dxf, handles, input, contours, profile, paths, height);
    write_objects(dxf, handles, box);
    dxf.put(0, "EOF");
    if (dxf.next_handle().value > seed)
        throw std::logic_error("DXF: more handles used than the header allows");
    return std::move(dxf.text());
}

}  // namespace kontur
