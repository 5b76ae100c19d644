// The floor of a batch: the least a program does for the same output bytes
// from the same input. It splits the text into lines and the lines into
// seven numbers with from_chars, takes each line's calculation and contours
// from the library (the work itself), and writes the rows or the JSON lines
// by hand, numbers with std::to_chars, into one buffer handed on in pieces of
// the batch's size. No checks, no messages, no header: the benchmarks give it
// only lines it can read.
#pragma once

#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "arcs/point_names.h"
#include "calculation/calculation.h"
#include "cli/batch.h"
#include "export/contours.h"
#include "text/shared_strings.h"

namespace kontur::bench {

// The threshold is tested only after a whole line's output, so a piece can exceed it by part of
// that output. Reserving twice this size leaves room for that overshoot without the buffer
// growing.
constexpr std::size_t FLOOR_WRITE_SIZE = 64 * 1024;

// Gathers output text and writes it to a descriptor it never closes. Copying is deleted because
// the destructor writes whatever is left, and a copy would write the same text again.
class FloorOutput {
  public:
    explicit FloorOutput(int fd) : fd_(fd) { text_.reserve(2 * FLOOR_WRITE_SIZE); }
    ~FloorOutput() { flush(); }
    FloorOutput(const FloorOutput&) = delete;
    FloorOutput& operator=(const FloorOutput&) = delete;
    std::string& text() { return text_; }
    // Called after a line's complete output, so a piece is cut only between lines. With 65,530
    // bytes held nothing happens; 40 more make 65,570, and all of them go out in one call.
    void line_done() {
        if (text_.size() >= FLOOR_WRITE_SIZE)
            flush();
    }

  private:
    void flush() {
        // A negative descriptor discards the text: the formatting work is still done, but nothing
        // is written.
        if (fd_ >= 0 && !text_.empty())
            (void)!write(fd_, text_.data(), text_.size());
        text_.clear();
    }
    int fd_;
    std::string text_;
};

// The seven numbers of a line, with the batch's sectors.
inline ContourInput floor_input(std::string_view line, const BatchSettings& settings) {
    ContourInput in;
    // The order of these pointers is the column order: "0,0,2,10,0,2,8" gives centre (0, 0) with
    // r1 2, centre (10, 0) with r2 2, and r3 8.
    float* const fields[] = {&in.x1, &in.y1, &in.r1, &in.x2, &in.y2, &in.r2, &in.r3};
    const char* at = line.data();
    const char* const end = line.data() + line.size();
    for (float* field : fields) {
        double value = 0;
        // from_chars stops at the first character that cannot belong to the number, which must be
        // the comma. It skips no leading spaces and takes no plus sign, so the numbers must follow
        // each other with exactly one comma between them.
        at = std::from_chars(at, end, value).ptr + 1;  // and the comma
        *field = static_cast<float>(value);
    }
    in.sector_angle_1 = settings.sector_angle_1;
    in.sector_angle_2 = settings.sector_angle_2;
    return in;
}

// Calls take(line) for each line of text.
template <typename Take>
void floor_lines(std::string_view text, Take take) {
    while (!text.empty()) {
        // Without a final newline, npos makes substr take the rest and remove_prefix empty the
        // text, so the last line still counts. "a\nb\n" gives two lines, not a third empty one,
        // but an empty line in the middle is passed on.
        const std::size_t end = text.find('\n');
        take(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

inline void floor_append(std::string& out, std::string_view text) {
    out.append(text);
}

inline void floor_int(std::string& out, std::int64_t n) {
    // The longest 64-bit number takes 20 characters with its sign. to_chars writes no terminating
    // zero, so the length comes from the end pointer.
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

// Thousandths as the panel rounds them: the exact fraction times 1000, halves
// to even; "-" only before a number that is not zero.
inline void floor_thousandths(std::string& out, float value) {
    // Both parts keep the sign of the value, so the carry below works for negative numbers too.
    double whole = std::trunc(value);
    // A float's fraction times 1000 fits a double exactly, so a half here is a true half: 2.0625
    // gives 62.5, rounds to 62 and is written as 2.062.
    double thousandths = std::nearbyint((static_cast<double>(value) - whole) * 1000.0);
    // Rounding can fill up the next whole number: 1.9996 gives 1000 thousandths, which become one
    // more whole and .000, so 2.000. For -1.9996 the quotient is -1 and the result -2.000.
    if (std::fabs(thousandths) >= 1000) {
        whole += thousandths / 1000;
        thousandths = 0;
    }
    // The sign is decided after rounding and written separately: -0.0004 becomes 0.000, while -0.5
    // keeps its sign although its whole part is zero.
    if (value < 0 && (whole != 0 || thousandths != 0))
        out += '-';
    floor_int(out, static_cast<std::int64_t>(std::fabs(whole)));
    const int t = static_cast<int>(std::fabs(thousandths));
    // Three fixed digits keep the leading zeros: 62 becomes .062. The carry above guarantees that
    // t is at most 999.
    const char fraction[4] = {'.', static_cast<char>('0' + t / 100),
                              static_cast<char>('0' + t / 10 % 10),
                              static_cast<char>('0' + t % 10)};
    out.append(fraction, 4);
}

// A JSON number from to_chars' shortest text: plain from 1e-4 to below 1e15
// with ".0" after a whole number, otherwise an exponent of two digits or more.
template <typename T>
void floor_json_number(std::string& out, T value) {
    char text[64];
    // The type of value matters: the float nearest 0.1 gives "0.1", but widened to double first it
    // would give 0.10000000149011612.
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    const std::string_view shortest(text, static_cast<std::size_t>(end - text));
    const double magnitude = std::fabs(static_cast<double>(value));
    const bool plain_range = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15);
    // Plain to_chars picks the shorter of the fixed and scientific forms, so its choice need not
    // match the range wanted here: 100000 comes out as "1e+05". The two flags together select the
    // branch.
    const bool has_exponent = shortest.find('e') != std::string_view::npos;
    if (plain_range && !has_exponent) {  // the usual case
        out.append(shortest);
        // A whole number has no point yet: 8 becomes 8.0, and zero becomes 0.0.
        if (shortest.find('.') == std::string_view::npos)
            out.append(".0");
        return;
    }
    // The other way round: the digits and exponent of the scientific form.
    char digits_text[64];
    const char* digits_end = std::to_chars(digits_text, digits_text + sizeof digits_text, value,
                                           std::chars_format::scientific)
                                 .ptr;
    std::string_view scientific(digits_text, static_cast<std::size_t>(digits_end - digits_text));
    // The sign goes out first, so that the rest handles digits only.
    if (scientific.front() == '-') {
        out += '-';
        scientific.remove_prefix(1);
    }
    const std::size_t e = scientific.find('e');
    // The significant digits without their point: 1.25e+06 leaves "125", and the exponent says
    // where the point belongs.
    std::string digits;
    for (const char c : scientific.substr(0, e))
        if (c != '.')
            digits += c;
    if (has_exponent && !plain_range) {
        out.append(scientific);
        return;
    }
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a
    // literal before a temporary.
    const std::string_view all = digits;
    // Fixed text outside the plain range is turned into an exponent form: 1234567890123456 becomes
    // 1.234567890123456e+15. A single digit gets no point, since JSON allows none without digits
    // after it.
    if (!has_exponent && !plain_range) {
        out += all.substr(0, 1);
        if (all.size() > 1) {
            out += '.';
            out += all.substr(1);
        }
        out += scientific.substr(e);
        return;
    }
    // What remains is a number in the plain range that to_chars gave with an exponent. stoi
    // accepts the sign and leading zero, so "+05" is 5.
    const int exponent = std::stoi(std::string(scientific.substr(e + 1)));
    if (exponent < 0) {
        out += "0.";
        // The first digit stands at place -exponent after the point: 1e-04 needs three zeros and
        // becomes 0.0001.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += all;
        return;
    }
    // The count of digits before the point. For 1e+05 it is 6, so the one digit is padded with
    // five zeros and gives 100000.0.
    const auto point = static_cast<std::size_t>(exponent + 1);
    if (all.size() <= point) {
        out += all;
        out.append(point - all.size(), '0');
        out += ".0";
        return;
    }
    out += all.substr(0, point);
    out += '.';
    out += all.substr(point);
}

// The auto parameters keep the caller's number type, so each coordinate gets the shortest digits
// for its own type.
inline void floor_json_pair(std::string& out, auto x, auto y) {
    out += '[';
    floor_json_number(out, x);
    out += ',';
    floor_json_number(out, y);
    out += ']';
}

inline const CaseSolution& floor_solution(const Calculation& c, int case_index, int solution) {
    return c.results.case_solutions[case_index][solution];
}

// The CSV rows of one line, after its number.
inline void floor_csv_rows(std::string& out, std::int64_t line, const Calculation& c) {
    for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
        // An unsolved case leaves no rows, but the later ones keep their numbers. A solved case
        // gives six: two solutions of three points.
        if (c.results.case_solved[case_index] != 1)
            continue;
        const CasePlace place = case_place(c.results, case_index);
        for (int solution = 0; solution < 2; ++solution) {
            const CaseSolution& s = floor_solution(c, case_index, solution);
            const PointNames names = view_point_names(view_of(place, solution));
            const std::pair<const char*, PlanePoint> rows[] = {
                {"centre", {s.centre_x, s.centre_y}},
                {"touch1", {s.touch1_x, s.touch1_y}},
                {"touch2", {s.touch2_x, s.touch2_y}}};
            // Runs parallel to rows: the same p must mean the same point in both.
            const char* const shown[] = {names.third_centre, names.touch_1, names.touch_2};
            for (int p = 0; p < 3; ++p) {
                floor_int(out, line);
                out += ',';
                out += static_cast<char>('1' + case_index);
                out += ',';
                out += static_cast<char>('1' + solution);
                out += ',';
                out += rows[p].first;
                out += ',';
                floor_thousandths(out, rows[p].second.x);
                out += ',';
                floor_thousandths(out, rows[p].second.y);
                out += ',';
                // Written as one character, so the page must be a single digit, as must the case
                // number above.
                out += static_cast<char>('0' + place.page);
                out += ',';
                out += shown[p];
                out += '\n';
            }
        }
    }
}

inline void floor_contour(std::string& out, const SolutionContour& contour) {
    out += "{\"arcs\":[";
    bool first = true;
    for (const ExactArc& arc : contour.arcs()) {
        out += first ? "{\"circle\":" : ",{\"circle\":";
        first = false;
        floor_int(out, arc.circle);
        out += ",\"centre\":";
        floor_json_pair(out, arc.centre.x, arc.centre.y);
        out += ",\"radius\":";
        floor_json_number(out, arc.radius);
        out += ",\"start\":";
        floor_json_pair(out, arc.start.x, arc.start.y);
        out += ",\"end\":";
        floor_json_pair(out, arc.end.x, arc.end.y);
        out += ",\"start_angle\":";
        floor_json_number(out, arc.start_angle);
        out += ",\"end_angle\":";
        floor_json_number(out, arc.end_angle);
        out += arc.ccw ? ",\"ccw\":true}" : ",\"ccw\":false}";
    }
    out += "],\"lines\":[";
    // The lines are a list of their own; without this reset its first object would start with a
    // comma.
    first = true;
    for (const ExactLine& line : contour.lines) {
        // Skipped before first is cleared, so the commas stay right even when the first line has
        // no length. If none is left, the array is empty.
        if (!line.has_length())
            continue;
        out += first ? "{\"from\":" : ",{\"from\":";
        first = false;
        floor_json_pair(out, line.from.x, line.from.y);
        out += ",\"to\":";
        floor_json_pair(out, line.to.x, line.to.y);
        out += '}';
    }
    out += "]}";
}

// One JSON line of a calculation and its contours.
inline void floor_json_line(std::string& out, const Calculation& c, const ContourSet& contours) {
    const ContourInput& in = c.input;
    // Each lead carries its own braces, comma and key, so the loop below needs no separator logic.
    // The values stay float for the shortest digits.
    const std::pair<const char*, float> values[] = {{"{\"input\":{\"x1\":", in.x1},
                                                    {",\"y1\":", in.y1},
                                                    {",\"r1\":", in.r1},
                                                    {",\"x2\":", in.x2},
                                                    {",\"y2\":", in.y2},
                                                    {",\"r2\":", in.r2},
                                                    {",\"r3\":", in.r3},
                                                    {",\"sector_angle_1\":", in.sector_angle_1},
                                                    {",\"sector_angle_2\":", in.sector_angle_2}};
    for (const auto& [lead, value] : values) {
        out += lead;
        floor_json_number(out, value);
    }
    out += "},\"cases\":[";
    for (int case_index = 0; case_index < CASE_COUNT; ++case_index) {
        out += case_index == 0 ? "{\"case\":" : ",{\"case\":";
        floor_int(out, case_index + 1);
        out += ",\"name\":\"";
        // The caption goes in unescaped, so it must hold no quote, backslash or control character.
        out += case_caption_utf8(case_index);
        const bool solved = c.results.case_solved[case_index] == 1;
        // Unlike in the CSV rows, an unsolved case still appears here, with an empty solutions
        // array.
        out +=
            solved ? "\",\"solved\":true,\"solutions\":[" : "\",\"solved\":false,\"solutions\":[";
        if (solved) {
            const CasePlace place = case_place(c.results, case_index);
            for (int solution = 0; solution < 2; ++solution) {
                const CaseSolution& s = floor_solution(c, case_index, solution);
                const PointNames names = view_point_names(view_of(place, solution));
                out += solution == 0 ? "{\"solution\":" : ",{\"solution\":";
                floor_int(out, solution + 1);
                out += ",\"centre\":";
                floor_json_pair(out, s.centre_x, s.centre_y);
                out += ",\"touch1\":";
                floor_json_pair(out, s.touch1_x, s.touch1_y);
                out += ",\"touch2\":";
                floor_json_pair(out, s.touch2_x, s.touch2_y);
                out += ",\"page\":";
                floor_int(out, place.page);
                out += ",\"names\":{\"centre\":\"";
                out += names.third_centre;
                out += "\",\"touch1\":\"";
                out += names.touch_1;
                out += "\",\"touch2\":\"";
                out += names.touch_2;
                out += "\"}";
                // Contours are matched by the case counted from 0 and the solution counted from 1.
                // The first match is written; without one the "contour" key is left out.
                for (const SolutionContour& contour : contours)
                    if (contour.case_index == case_index &&
                        contour.solution_number == solution + 1) {
                        out += ",\"contour\":";
                        floor_contour(out, contour);
                        break;
                    }
                out += '}';
            }
        }
        out += "]}";
    }
    out += "]}\n";
}

// The whole batch of text, as CSV or JSON Lines, to fd.
inline void floor_batch(std::string_view text, int fd, const BatchSettings& settings) {
    // Its destructor writes the last piece when this function returns, after the last line has
    // been added.
    FloorOutput output(fd);
    std::string& out = output.text();
    if (settings.format == OutputFormat::Csv) {
        out += BATCH_CSV_HEADER;
        out += '\n';
    }
    std::int64_t number = 0;
    floor_lines(text, [&](std::string_view line) {
        // Counts every line from 1, empty ones included. Only the CSV rows carry this number.
        ++number;
        const Calculation c = calculate(floor_input(line, settings), settings.display_mode);
        // The contours are calculated only for JSON; the CSV rows need just the points.
        if (settings.format == OutputFormat::Csv)
            floor_csv_rows(out, number, c);
        else
            floor_json_line(out, c, calculation_contours(c));
        output.line_done();
    });
}

}  // namespace kontur::bench
