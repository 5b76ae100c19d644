#include "export/reports.h"

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "contour/point_names.h"
#include "text/fixed_text.h"
#include "text/shared_strings.h"

namespace kontur {

namespace {

struct NamedPoint {
    const char* csv_name;
    float x, y;
};

std::array<NamedPoint, 3> points_of(const CaseSolution& s) {
    return {{{"centre", s.centre_x, s.centre_y},
             {"touch1", s.touch1_x, s.touch1_y},
             {"touch2", s.touch2_x, s.touch2_y}}};
}

bool solved(const Calculation& calculation, int case_index) {
    return calculation.results.case_solved[case_index] == 1;
}

const CaseSolution& solution_of(const Calculation& calculation, int case_index, int solution) {
    return calculation.results.case_solutions[case_index][solution];
}

std::string degrees_text(float angle) {
    return std::to_string(static_cast<int>(angle)) + "\xC2\xB0";
}

std::string point_line(std::string_view lead, std::string_view name, float x, float y) {
    return std::string(lead) + std::string(name) + "  X = " + number_to_text(x) +
           "  Y = " + number_to_text(y);
}

void append_entered_values(std::string& out, const ContourInput& in, float display_mode) {
    out += "Eingegebene Werte\n";
    out +=
        point_line("  Kreis 1:  ", "M1", in.x1, in.y1) + "  R1 = " + number_to_text(in.r1) + "\n";
    out +=
        point_line("  Kreis 2:  ", "M2", in.x2, in.y2) + "  R2 = " + number_to_text(in.r2) + "\n";
    out += "  Kreis 3:  R3 = " + number_to_text(in.r3) + "\n";
    out += "  Sektorwinkel: " + degrees_text(in.sector_angle_1) + " und " +
           degrees_text(in.sector_angle_2) +
           "   Darstellungsart: " + std::to_string(static_cast<int>(display_mode)) + "\n";
}

void append_case(std::string& out, const Calculation& calculation, int case_index,
                 const SolutionChoice& choice) {
    out += '\n';
    out += case_caption_utf8(case_index);
    out += '\n';
    if (!solved(calculation, case_index)) {
        out += "  keine L\xC3\xB6sung\n";
        return;
    }
    const CasePlace place = case_place(calculation.results, case_index);
    for (int solution = 0; solution < 2; ++solution) {
        if (!choice.shows(case_index, solution + 1))
            continue;
        const PointNames names = view_point_names(view_of(place, solution));
        const std::array<NamedPoint, 3> points =
            points_of(solution_of(calculation, case_index, solution));
        const std::string lead = "  L\xC3\xB6sung " + std::to_string(solution + 1) + ":  ";
        const std::string blank(lead.size() - 1, ' ');  // the "ö" is two bytes, one column
        out += point_line(lead, names.third_centre, points[0].x, points[0].y) + "\n";
        out += point_line(blank, names.touch_1, points[1].x, points[1].y) + "\n";
        out += point_line(blank, names.touch_2, points[2].x, points[2].y) + "\n";
    }
}

// The float's shortest round-trip text, carried as the double it denotes, so
// the JSON writer's own shortest form of that double is the same text.
double json_number(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

nlohmann::ordered_json json_point(float x, float y) {
    return nlohmann::ordered_json::array({json_number(x), json_number(y)});
}

nlohmann::ordered_json json_point(ExactPoint p) {
    return nlohmann::ordered_json::array({p.x, p.y});
}

nlohmann::ordered_json json_contour(const SolutionContour& contour) {
    nlohmann::ordered_json arcs = nlohmann::ordered_json::array();
    for (const ExactArc& arc : contour.arcs())
        arcs.push_back({{"circle", arc.circle},
                        {"centre", json_point(arc.centre)},
                        {"radius", arc.radius},
                        {"start", json_point(arc.start)},
                        {"end", json_point(arc.end)},
                        {"start_angle", arc.start_angle},
                        {"end_angle", arc.end_angle},
                        {"ccw", arc.ccw}});
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const ExactLine& line : contour.lines)
        lines.push_back({{"from", json_point(line.from)}, {"to", json_point(line.to)}});
    return {{"arcs", arcs}, {"lines", lines}};
}

const SolutionContour* find_contour(const ContourSet& contours, int case_index,
                                    int solution_number) {
    for (const SolutionContour& contour : contours)
        if (contour.case_index == case_index && contour.solution_number == solution_number)
            return &contour;
    return nullptr;
}

}  // namespace

std::string text_report(const Calculation& calculation, const SolutionChoice& choice) {
    std::string out;
    append_entered_values(out, calculation.input, calculation.display.display_mode);
    bool any_solved = false;
    for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
        if (!choice.shows(case_index))
            continue;
        append_case(out, calculation, case_index, choice);
        any_solved = any_solved || solved(calculation, case_index);
    }
    if (!any_solved)
        out += "\n" + no_solution_text_utf8() + "\n";
    return out;
}

std::string csv_report(const Calculation& calculation, const SolutionChoice& choice) {
    std::string out = "case,solution,point,x,y\n";
    for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
        if (!solved(calculation, case_index))
            continue;
        for (int solution = 0; solution < 2; ++solution)
            if (choice.shows(case_index, solution + 1))
                for (const NamedPoint& p :
                     points_of(solution_of(calculation, case_index, solution)))
                    out += std::to_string(case_index + 1) + "," + std::to_string(solution + 1) +
                           "," + p.csv_name + "," + plain_number(p.x) + "," + plain_number(p.y) +
                           "\n";
    }
    return out;
}

std::string json_report(const Calculation& calculation, const ContourSet& contours,
                        const SolutionChoice& choice) {
    const ContourInput& in = calculation.input;
    nlohmann::ordered_json input;
    const std::pair<const char*, float> values[] = {{"x1", in.x1},
                                                    {"y1", in.y1},
                                                    {"r1", in.r1},
                                                    {"x2", in.x2},
                                                    {"y2", in.y2},
                                                    {"r2", in.r2},
                                                    {"r3", in.r3},
                                                    {"sector_angle_1", in.sector_angle_1},
                                                    {"sector_angle_2", in.sector_angle_2}};
    for (const auto& [key, value] : values)
        input[key] = json_number(value);
    nlohmann::ordered_json cases = nlohmann::ordered_json::array();
    for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
        if (!choice.shows(case_index))
            continue;
        nlohmann::ordered_json solutions = nlohmann::ordered_json::array();
        if (solved(calculation, case_index))
            for (int solution = 0; solution < 2; ++solution) {
                if (!choice.shows(case_index, solution + 1))
                    continue;
                const CaseSolution& s = solution_of(calculation, case_index, solution);
                nlohmann::ordered_json entry = {{"solution", solution + 1},
                                                {"centre", json_point(s.centre_x, s.centre_y)},
                                                {"touch1", json_point(s.touch1_x, s.touch1_y)},
                                                {"touch2", json_point(s.touch2_x, s.touch2_y)}};
                if (const SolutionContour* contour =
                        find_contour(contours, case_index, solution + 1))
                    entry["contour"] = json_contour(*contour);
                solutions.push_back(entry);
            }
        cases.push_back({{"case", case_index + 1},
                         {"name", case_caption_utf8(case_index)},
                         {"solved", solved(calculation, case_index)},
                         {"solutions", solutions}});
    }
    nlohmann::ordered_json report;
    report["input"] = input;
    report["cases"] = cases;
    return report.dump(2) + "\n";
}

}  // namespace kontur
