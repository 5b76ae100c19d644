/*
 * Writes a calculation as German text, as CSV rows or as JSON, indented or on one line. Each form
 * walks the cases by an index from 0, asks the SolutionChoice what to show and takes its points
 * from shown_points_of, so coordinates and page names agree between the forms. Solution numbers
 * count from 1 in the output and in the calls to choice.shows and find_contour. A case's solutions
 * are read only after solved has confirmed the case. The text names an unsolved case, JSON lists
 * it with an empty array, and CSV leaves it out.
 */
#include "export/reports.h"

#include <array>
#include <span>
#include <utility>

#include "arcs/point_names.h"
#include "export/json_writer.h"
#include "fields/fields.h"
#include "text/fixed_text.h"
#include "text/number_chars.h"
#include "text/shared_strings.h"

namespace kontur {

namespace {

// A point of a solution with its role in the CSV rows and the JSON, and the
// name the result pages give it.
struct NamedPoint {
    // A reference, so the key must outlive the point; the keys used here are namespace constants.
    const JsonKey& name;
    PlanePoint at;
    const char* shown_as = "";
};

constexpr JsonKey CENTRE = "centre", TOUCH_1 = "touch1", TOUCH_2 = "touch2";

// The order centre, touch 1, touch 2 matters: shown_points_of and append_case address the entries
// by index. shown_as stays empty until shown_points_of sets it.
std::array<NamedPoint, 3> points_of(const CaseSolution& s) {
    return {{{CENTRE, {s.centre_x, s.centre_y}},
             {TOUCH_1, {s.touch1_x, s.touch1_y}},
             {TOUCH_2, {s.touch2_x, s.touch2_y}}}};
}

// The points of a solution with the names of the view that shows it.
std::array<NamedPoint, 3> shown_points_of(const CaseSolution& s, const CasePlace& place,
                                          int solution) {
    const PointNames names = view_point_names(view_of(place, solution));
    std::array<NamedPoint, 3> points = points_of(s);
    points[0].shown_as = names.third_centre;
    points[1].shown_as = names.touch_1;
    points[2].shown_as = names.touch_2;
    return points;
}

// Only a stored 1 counts as solved; the reports treat any other value as unsolved.
bool solved(const Calculation& calculation, int case_index) {
    return calculation.results.case_solved[case_index] == 1;
}

// Refers into the calculation, so it must not outlive it. Both indexes count from 0 and are not
// checked here; callers ask solved first.
const CaseSolution& solution_of(const Calculation& calculation, int case_index, int solution) {
    return calculation.results.case_solutions[case_index][solution];
}

// The cast drops a fraction, so 59.9 is written as 59; the escape is the degree sign in UTF-8.
std::string degrees_text(float angle) {
    return std::to_string(static_cast<int>(angle)) + "\xC2\xB0";
}

std::string point_line(std::string_view lead, std::string_view name, PlanePoint p) {
    return std::string(lead) + std::string(name) + "  X = " + number_to_text(p.x) +
           "  Y = " + number_to_text(p.y);
}

void append_entered_values(std::string& out, const ContourInput& in, float display_mode) {
    out += "Eingegebene Werte\n";
    out +=
        point_line("  Kreis 1:  ", "M1", {in.x1, in.y1}) + "  R1 = " + number_to_text(in.r1) + "\n";
    out +=
        point_line("  Kreis 2:  ", "M2", {in.x2, in.y2}) + "  R2 = " + number_to_text(in.r2) + "\n";
    out += "  Kreis 3:  R3 = " + number_to_text(in.r3) + "\n";
    out += "  Sektorwinkel: " + degrees_text(in.sector_angle_1) + " und " +
           degrees_text(in.sector_angle_2) +
           "   Darstellungsart: " + std::to_string(static_cast<int>(display_mode)) + "\n";
}

// The caption comes before the test, so an unsolved case is named too and ends after its single
// line.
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
        // The loop counts from 0 but shows from 1. Without the + 1, index 0 would ask for any
        // solution, and a choice of solution 2 would let solution 1 through as well.
        if (!choice.shows(case_index, solution + 1))
            continue;
        const std::array<NamedPoint, 3> points =
            shown_points_of(solution_of(calculation, case_index, solution), place, solution);
        // For solution 1 this takes 14 bytes but 13 columns, hence 13 blanks in front of the
        // touching points.
        const std::string lead = "  L\xC3\xB6sung " + std::to_string(solution + 1) + ":  ";
        const std::string blank(lead.size() - 1, ' ');  // the "ö" is two bytes, one column
        out += point_line(lead, points[0].shown_as, points[0].at) + "\n";
        out += point_line(blank, points[1].shown_as, points[1].at) + "\n";
        out += point_line(blank, points[2].shown_as, points[2].at) + "\n";
    }
}

// Written as the array [x, y]. There are two overloads so that stored points and exact contour
// points each reach the writer in their own number type.
void write_point(JsonWriter& json, PlanePoint p) {
    json.begin_array();
    json.value(p.x);
    json.value(p.y);
    json.end_array();
}

void write_point(JsonWriter& json, ExactPoint p) {
    json.begin_array();
    json.value(p.x);
    json.value(p.y);
    json.end_array();
}

// Writes a key with its array, so the caller must have an object open. Contours and profiles share
// it, which keeps their arcs alike.
void write_arcs(JsonWriter& json, std::span<const ExactArc> arcs) {
    json.key<"arcs">();
    json.begin_array();
    for (const ExactArc& arc : arcs) {
        json.begin_object();
        json.key<"circle">();
        json.value(arc.circle);
        json.key<"centre">();
        write_point(json, arc.centre);
        json.key<"radius">();
        json.value(arc.radius);
        json.key<"start">();
        write_point(json, arc.start);
        json.key<"end">();
        write_point(json, arc.end);
        json.key<"start_angle">();
        json.value(arc.start_angle);
        json.key<"end_angle">();
        json.value(arc.end_angle);
        json.key<"ccw">();
        json.value(arc.ccw);
        json.end_object();
    }
    json.end_array();
}

void write_contour(JsonWriter& json, const SolutionContour& contour) {
    json.begin_object();
    write_arcs(json, contour.arcs());
    json.key<"lines">();
    json.begin_array();
    for (const ExactLine& line : contour.lines) {
        // A line without length gets no entry, so the array may be shorter than contour.lines, or
        // empty.
        if (!line.has_length())
            continue;
        json.begin_object();
        json.key<"from">();
        write_point(json, line.from);
        json.key<"to">();
        write_point(json, line.to);
        json.end_object();
    }
    json.end_array();
    json.end_object();
}

// case_index counts from 0, solution_number from 1. The pointer leads into contours and is null
// when the set has no such contour.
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
        // Only shown cases count: choosing an unsolved case brings the closing message too, even
        // when another case has solutions.
        any_solved = any_solved || solved(calculation, case_index);
    }
    if (!any_solved) {
        out += '\n';
        out += no_solution_text_utf8();
        out += '\n';
    }
    return out;
}

// Appends without clearing out, so rows of several calculations can be gathered in one string.
// lead goes out unchanged; if it holds a column of its own, it must bring the comma as well.
void append_csv_rows(std::string& out, const Calculation& calculation, const SolutionChoice& choice,
                     std::string_view lead) {
    // One buffer serves all numbers; each result is copied into out before the buffer is used
    // again.
    PlainNumberChars chars;
    const auto append_number = [&out, &chars](float value) {
        out += plain_number_chars(value, chars);
    };
    for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
        // Unsolved cases leave no trace here, so a calculation without solutions adds no rows and
        // csv_report returns just its header line.
        if (!solved(calculation, case_index))
            continue;
        const CasePlace place = case_place(calculation.results, case_index);
        for (int solution = 0; solution < 2; ++solution) {
            if (!choice.shows(case_index, solution + 1))
                continue;
            for (const NamedPoint& p :
                 shown_points_of(solution_of(calculation, case_index, solution), place, solution)) {
                out += lead;
                // Adds the index to a digit character, so index 2 gives '3'. This works only for
                // single digits, which holds for the page column below too.
                out += static_cast<char>('1' + case_index);
                out += ',';
                out += static_cast<char>('1' + solution);
                out += ',';
                // The role, such as touch1, is the same in every view; the name in the last column
                // depends on the view that shows the solution.
                out += p.name.name();
                out += ',';
                append_number(p.at.x);
                out += ',';
                append_number(p.at.y);
                out += ',';
                out += static_cast<char>('0' + place.page);
                out += ',';
                out += p.shown_as;
                out += '\n';
            }
        }
    }
}

std::string csv_report(const Calculation& calculation, const SolutionChoice& choice) {
    std::string out = CSV_HEADER;
    out += '\n';
    append_csv_rows(out, calculation, choice, "");
    return out;
}

namespace {

// Expects a solved case and a solution the choice shows; write_report tests both. The points are
// walked twice under the same role keys, first for the coordinates and then, inside "names", for
// their labels on the result page.
void write_solution(JsonWriter& json, const Calculation& calculation, const ContourSet& contours,
                    int case_index, int solution) {
    const CasePlace place = case_place(calculation.results, case_index);
    const std::array<NamedPoint, 3> points =
        shown_points_of(solution_of(calculation, case_index, solution), place, solution);
    json.begin_object();
    json.key<"solution">();
    json.value(solution + 1);
    for (const NamedPoint& p : points) {
        json.key(p.name);
        write_point(json, p.at);
    }
    json.key<"page">();
    json.value(place.page);
    json.key<"names">();
    json.begin_object();
    for (const NamedPoint& p : points) {
        json.key(p.name);
        json.value(p.shown_as);
    }
    json.end_object();
    // A solution may have no contour in the set; the key is then left out, not written as null.
    if (const SolutionContour* contour = find_contour(contours, case_index, solution + 1)) {
        json.key<"contour">();
        write_contour(json, *contour);
    }
    json.end_object();
}

// The JSON keys of the field table's fields that the report lists.
template <std::size_t... I>
consteval std::array<JsonKey, sizeof...(I)> input_keys(std::index_sequence<I...> /*fields*/) {
    // Runs during compilation and builds one key per index, so the names come straight from the
    // field table and are not repeated here.
    return {JsonKey(INPUT_FIELDS[I].json_key)...};
}
// The indexes 0 to JSON_FIELD_COUNT - 1 pair INPUT_KEYS[i] with INPUT_FIELDS[i], which the loop in
// write_report relies on.
constexpr auto INPUT_KEYS = input_keys(std::make_index_sequence<JSON_FIELD_COUNT>());

// Both JSON layouts use this, so they hold the same structure; only the writer knows the layout.
// profile may be null.
void write_report(JsonWriter& json, const Calculation& calculation, const ContourSet& contours,
                  const SolutionChoice& choice, const CaseProfile* profile) {
    const ContourInput& in = calculation.input;
    // The stored values under their keys in the field table.
    json.begin_object();
    json.key<"input">();
    json.begin_object();
    for (std::size_t i = 0; i < JSON_FIELD_COUNT; ++i) {
        json.key(INPUT_KEYS[i]);
        // The table entry holds a pointer to a member, so the key and the value it reads from the
        // input belong to the same field.
        json.value(in.*INPUT_FIELDS[i].member);
    }
    json.end_object();
    json.key<"cases">();
    json.begin_array();
    for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
        if (!choice.shows(case_index))
            continue;
        json.begin_object();
        json.key<"case">();
        json.value(case_index + 1);
        json.key<"name">();
        json.value(case_caption_utf8(case_index));
        json.key<"solved">();
        json.value(solved(calculation, case_index));
        json.key<"solutions">();
        json.begin_array();
        // The array is opened before this test and closed after it, so an unsolved case has an
        // empty "solutions" array, not a missing key.
        if (solved(calculation, case_index))
            for (int solution = 0; solution < 2; ++solution)
                if (choice.shows(case_index, solution + 1))
                    write_solution(json, calculation, contours, case_index, solution);
        json.end_array();
        // The profile goes only into its own case's object; a choice that hides this case hides
        // the profile with it.
        if (profile != nullptr && profile->case_index == case_index) {
            json.key<"profile">();
            json.begin_object();
            write_arcs(json, profile->arcs());
            json.end_object();
        }
        json.end_object();
    }
    json.end_array();
    json.end_object();
}

}  // namespace

std::string json_report(const Calculation& calculation, const ContourSet& contours,
                        const SolutionChoice& choice, const CaseProfile* profile) {
    std::string out;
    JsonWriter json(out, JsonLayout::Indented);
    write_report(json, calculation, contours, choice, profile);
    // The writer appends to out itself, so it is finished before the line end is added directly.
    json.finish();
    out += '\n';
    return out;
}

// Appends, so one string can collect a line per calculation. The profile is passed as null, so
// these lines never carry one.
void append_json_line(std::string& out, const Calculation& calculation, const ContourSet& contours,
                      const SolutionChoice& choice) {
    JsonWriter json(out, JsonLayout::OneLine);
    write_report(json, calculation, contours, choice, nullptr);
    json.finish();
    out += '\n';
}

}  // namespace kontur
