#include "export/gcode.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "contour/tool_path.h"
#include "export/detail/gcode.h"
#include "language/language.h"
#include "text/fixed_text.h"
#include "text/shared_strings.h"

namespace kontur {

namespace {

constexpr std::int64_t STEPS_PER_MM = 10000;  // 10^GCODE_DECIMALS
static_assert(GCODE_DECIMALS == 4);
constexpr double STEP = 1.0 / STEPS_PER_MM;

// A position as whole steps of the last written decimal, so that a written
// end point is exactly the next move's start and I/J are exact differences.
struct Steps {
    std::int64_t x = 0, y = 0;
    bool operator==(const Steps&) const = default;
};

// Far beyond any checked setting and any drawing, still a whole number of steps.
constexpr double MAX_STEPS = 1e15;

std::int64_t steps_of(double mm) {
    const double steps = mm * static_cast<double>(STEPS_PER_MM);
    return std::llround(std::fmax(-MAX_STEPS, std::fmin(steps, MAX_STEPS)));
}

Steps steps_of(ExactPoint p) {
    return {steps_of(p.x), steps_of(p.y)};
}

std::string decimal(std::int64_t steps) {
    const std::int64_t whole = std::llabs(steps) / STEPS_PER_MM,
                       fraction = std::llabs(steps) % STEPS_PER_MM;
    std::string digits = std::to_string(fraction);
    digits.insert(0, GCODE_DECIMALS - digits.size(), '0');
    // Appended: GCC 12 warns falsely (-Wrestrict) about a literal before a temporary.
    std::string text(steps < 0 ? 1 : 0, '-');
    text += std::to_string(whole);
    text += '.';
    text += digits;
    return text;
}

std::string decimal(double mm) {
    return decimal(steps_of(mm));
}

// Comments are read by controllers that know only ASCII, and a parenthesis
// would end one early: umlauts are spelt out, anything else non-ASCII dropped.
std::string ascii_comment(std::string_view utf8) {
    static constexpr std::pair<std::string_view, std::string_view> SPELLED[] = {
        {"\xC3\xA4", "ae"}, {"\xC3\xB6", "oe"},    {"\xC3\xBC", "ue"},
        {"\xC3\x84", "Ae"}, {"\xC3\x96", "Oe"},    {"\xC3\x9C", "Ue"},
        {"\xC3\x9F", "ss"}, {"\xC2\xB0", " Grad"}, {"\xE2\x80\x93", "-"}};
    std::string out = "(";
    for (std::size_t i = 0; i < utf8.size();) {
        bool spelled = false;
        for (const auto& [from, to] : SPELLED)
            if (utf8.substr(i, from.size()) == from) {
                out += to;
                i += from.size();
                spelled = true;
                break;
            }
        if (spelled)
            continue;
        const unsigned char c = static_cast<unsigned char>(utf8[i++]);
        if (c >= 0x20 && c < 0x7F && c != '(' && c != ')')
            out += static_cast<char>(c);
    }
    return out + ")\n";
}

// What is cut, for the header: a solution's contour or a case's profile.
struct CutCaption {
    int case_index = 0;
    int solution_number = 0;  // 0: the case's profile
};

std::string unit_name(LengthUnit unit) {
    return unit == LengthUnit::Inch ? "Zoll" : "mm";
}

const char* side_name(ToolSide side) {
    switch (side) {
        case ToolSide::Left:
            return "links";
        case ToolSide::Right:
            return "rechts";
        case ToolSide::Outside:
            return "au\xC3\x9F"
                   "en";
        case ToolSide::Inside:
            return "innen";
        case ToolSide::Standard:
        case ToolSide::On:
            break;
    }
    return "auf der Linie";
}

double plunge_feed_of(const GcodeSettings& settings) {
    return settings.plunge_feed.value_or(settings.feed);
}

// The lines of the machining options, for a machine program.
std::string machining_header(const GcodeSettings& settings, ToolSide side, double lead) {
    const long long passes = gcode_pass_count(settings);
    std::string out;
    out += ascii_comment(
        "Fr\xC3\xA4ser " + decimal(settings.tool_diameter) + "  " + side_name(side) + "  " +
        (settings.conventional ? "Gegenlauf" : "Gleichlauf") + "  Anfahrbogen " + decimal(lead));
    out += ascii_comment(std::to_string(passes) +
                         (passes == 1
                              ? " Durchgang"
                              : " Durchg\xC3\xA4nge  Zustellung " + decimal(settings.step_down)) +
                         "  Eintauchvorschub " + decimal(plunge_feed_of(settings)) + " " +
                         unit_name(settings.unit) + "/min");
    return out;
}

std::string header(const ContourInput& in, float display_mode, CutCaption cut,
                   const GcodeSettings& settings) {
    const auto degrees = [](float angle) { return std::to_string(static_cast<int>(angle)); };
    std::string out;
    out += ascii_comment("Konturberechnung (Kreise)");
    out += ascii_comment("Kreis 1: X1 = " + plain_number(in.x1) + "  Y1 = " + plain_number(in.y1) +
                         "  R1 = " + plain_number(in.r1));
    out += ascii_comment("Kreis 2: X2 = " + plain_number(in.x2) + "  Y2 = " + plain_number(in.y2) +
                         "  R2 = " + plain_number(in.r2));
    out += ascii_comment("Kreis 3: R3 = " + plain_number(in.r3));
    out += ascii_comment(
        "Sektorwinkel: " + degrees(in.sector_angle_1) + " und " + degrees(in.sector_angle_2) +
        " Grad  Darstellungsart: " + std::to_string(static_cast<int>(display_mode)));
    out += ascii_comment(
        "Fall " + std::to_string(cut.case_index + 1) + ": " + case_caption_utf8(cut.case_index) +
        (cut.solution_number == 0 ? std::string("  Profil")
                                  : "  L\xC3\xB6sung " + std::to_string(cut.solution_number)));
    const std::string unit = unit_name(settings.unit);
    out += ascii_comment(unit + "  Sicherheitsh\xC3\xB6he " + decimal(settings.safe_z) +
                         "  Tiefe " + decimal(settings.depth) + "  Vorschub " +
                         decimal(settings.feed) + " " + unit + "/min");
    return out;
}

std::string xy_words(Steps p) {
    std::string words(1, 'X');
    words += decimal(p.x);
    words += " Y";
    words += decimal(p.y);
    return words;
}

// Writes the moves of the chain, tracking where the tool stands in steps.
class ChainWriter {
  public:
    // first_feed: words the first move carries (the feed after a slower plunge).
    ChainWriter(std::string& out, Steps start, std::string first_feed)
        : out_(out), at_(start), first_feed_(std::move(first_feed)) {}

    void arc(const ExactArc& a) {
        // Interpreters refuse an arc of a radius this small as one of zero
        // radius; straight moves stay within twice the radius of it.
        if (a.radius < GCODE_MIN_ARC_RADIUS) {
            if (a.sweep > 180)
                line_to(middle_of(a));
            line_to(a.end);
            return;
        }
        if (!too_short(a.start, a.end)) {
            arc_move(a.ccw, a.centre, steps_of(a.end));
            return;
        }
        // Ends that meet within the resolution but more than half a turn
        // apart on the circle: two halves, or the circle would be lost.
        if (a.sweep > 180 && !too_short(a.start, middle_of(a))) {
            arc_move(a.ccw, a.centre, steps_of(middle_of(a)));
            arc_move(a.ccw, a.centre, steps_of(a.end));
            return;
        }
        line_to(a.end);
    }

  private:
    bool too_short(ExactPoint from, ExactPoint to) const {
        return std::hypot(to.x - from.x, to.y - from.y) < STEP || steps_of(to) == steps_of(from);
    }

    static ExactPoint middle_of(const ExactArc& a) {
        const double angle = (a.start_angle + (a.ccw ? 0.5 : -0.5) * a.sweep) * PI / 180;
        return {a.centre.x + a.radius * std::cos(angle), a.centre.y + a.radius * std::sin(angle)};
    }

    // A straight move, left out where it would not move: an arc from a
    // position to itself would be a whole turn for every interpreter.
    void line_to(ExactPoint p) {
        if (steps_of(p) == at_)
            return;
        at_ = steps_of(p);
        out_ += "G1 " + xy_words(at_) + feed_words() + "\n";
    }

    void arc_move(bool ccw, ExactPoint centre, Steps to) {
        const Steps c = steps_of(centre);
        out_ += std::string(ccw ? "G3 " : "G2 ") + xy_words(to) + " I" + decimal(c.x - at_.x) +
                " J" + decimal(c.y - at_.y) + feed_words() + "\n";
        at_ = to;
    }

    std::string feed_words() { return std::exchange(first_feed_, std::string()); }

    std::string& out_;
    Steps at_;
    std::string first_feed_;
};

// The side the tool takes along the chain, Standard resolved.
ToolSide resolved_side(ToolSide side, bool closed) {
    if (side == ToolSide::Standard)
        return closed ? ToolSide::Outside : ToolSide::On;
    return side;
}

// How the tool travels round the chain. A closed profile runs
// counter-clockwise, so the part lies to its left. A clockwise spindle climbs
// with the part on the right of the cut, that is with the tool to its left;
// conventional milling cuts the other way.
ToolPathRequest path_request(const GcodeSettings& settings, ToolSide side) {
    ToolPathRequest request;
    if (side == ToolSide::On) {
        request.reverse = settings.conventional;
        return request;
    }
    request.offset = settings.tool_diameter / 2;
    request.offset_left = side == ToolSide::Left || side == ToolSide::Inside;
    request.reverse = request.offset_left == settings.conventional;
    request.lead = settings.lead.value_or(request.offset);
    request.lead_left = !settings.conventional;
    return request;
}

std::string circle_name(int circle) {
    return fill(tr("circle %s"), {std::to_string(circle)});
}

std::string vanishing_message(const ExactArc& arc, double offset) {
    return fill(tr("tool too large: the arc on %s (radius %s) is not larger than half the tool's "
                   "diameter %s, the tool's path would vanish there"),
                {circle_name(arc.circle), decimal(arc.radius), decimal(offset)});
}

std::string gouge_message(const ExactArc& arc, double offset) {
    return fill(tr("tool too large for this contour: its path would come closer to the arc on %s "
                   "(radius %s) than half the tool's diameter %s and cut into the line"),
                {circle_name(arc.circle), decimal(arc.radius), decimal(offset)});
}

std::string inner_corner_message(ExactPoint corner) {
    return fill(tr("the line has a corner at X %s Y %s on the tool's side, which no round tool "
                   "can cut out"),
                {decimal(corner.x), decimal(corner.y)});
}

// The depth of each pass in steps, from the first down to the depth.
std::vector<std::int64_t> pass_depths(const GcodeSettings& settings) {
    const std::int64_t depth = steps_of(settings.depth);
    const std::int64_t step = steps_of(settings.step_down);
    std::vector<std::int64_t> depths;
    const long long passes = gcode_pass_count(settings);
    for (long long k = 1; k < passes; ++k)
        depths.push_back(-k * step);
    depths.push_back(depth);
    return depths;
}

std::string z_word(std::int64_t steps) {
    // Appended rather than "Z" + text, which GCC 12's Release build wrongly
    // warns about (-Wrestrict).
    std::string word = "Z";
    word += decimal(steps);
    return word;
}

// The moves of the program after the header: the plain program's for plain
// settings, otherwise the machine program's.
std::string program_body(std::span<const ExactArc> arcs, const GcodeSettings& settings,
                         bool machine) {
    std::string out;
    const std::string unit_word = settings.unit == LengthUnit::Inch ? "G20" : "G21";
    out +=
        machine ? "G17 " + unit_word + " G40 G49 G80 G90 G91.1 G94\n" : "G17 G21 G90 G91.1 G94\n";
    // Appended word by word: GCC 12 warns falsely (-Wrestrict) about a literal
    // added to a temporary.
    if (settings.tool > 0) {
        out += 'T';
        out += std::to_string(settings.tool);
        out += " M6\n";
    }
    if (settings.spindle > 0) {
        out += "M3 S";
        out += std::to_string(std::llround(gcode_written_speed(settings.spindle)));
        out += '\n';
    }
    const std::string up = "G0 Z" + decimal(settings.safe_z) + "\n";
    out += up;
    if (!arcs.empty()) {
        const Steps start = steps_of(arcs.front().start);
        const double plunge_feed = plunge_feed_of(settings);
        std::string feed;
        if (steps_of(plunge_feed) != steps_of(settings.feed)) {
            feed = " F";
            feed += decimal(settings.feed);
        }
        for (const std::int64_t depth : pass_depths(settings)) {
            out += "G0 " + xy_words(start) + "\n";
            out += "G1 " + z_word(depth) + " F" + decimal(plunge_feed) + "\n";
            ChainWriter chain(out, start, feed);
            for (const ExactArc& arc : arcs)
                chain.arc(arc);
            out += up;
        }
    }
    if (settings.spindle > 0)
        out += "M5\n";
    out += "M2\n";
    return out;
}

std::string program_of(const ContourInput& input, float display_mode, CutCaption caption,
                       std::span<const ExactArc> chain, bool closed,
                       const GcodeSettings& settings) {
    const ToolSide side = resolved_side(settings.side, closed);
    if (!side_fits(side, closed))
        throw GcodeRefused(closed ? tr("--side: a profile is cut outside or inside")
                                  : tr("--side: a solution's contour is cut on, left or right"));
    const ToolPathRequest request = path_request(settings, side);
    const ToolPath path = tool_path(chain, request);
    if (path.vanishing)
        throw GcodeRefused(vanishing_message(*path.vanishing, request.offset));
    if (path.gouged)
        throw GcodeRefused(gouge_message(*path.gouged, request.offset));
    if (path.inner_corner)
        throw GcodeRefused(inner_corner_message(*path.inner_corner));
    const bool machine = is_machine_program(settings);
    std::string out = header(input, display_mode, caption, settings);
    if (machine)
        out += machining_header(settings, side, request.lead);
    return out + program_body(path.arcs(), settings, machine);
}

}  // namespace

double gcode_written(double value) {
    return static_cast<double>(steps_of(value)) / static_cast<double>(STEPS_PER_MM);
}

double gcode_written_speed(double value) {
    return std::round(value);
}

long long gcode_pass_count(const GcodeSettings& settings) {
    const std::int64_t depth = steps_of(settings.depth);
    const std::int64_t step = steps_of(settings.step_down);
    if (step <= 0 || depth >= 0)
        return 1;
    return (-depth + step - 1) / step;
}

bool side_fits(ToolSide side, bool closed) {
    switch (side) {
        case ToolSide::Standard:
            return true;
        case ToolSide::On:
        case ToolSide::Left:
        case ToolSide::Right:
            return !closed;
        case ToolSide::Outside:
        case ToolSide::Inside:
            return closed;
    }
    return false;
}

bool is_machine_program(const GcodeSettings& s) {
    const GcodeSettings plain;
    return s.tool_diameter != plain.tool_diameter ||
           (s.side != ToolSide::Standard && s.side != ToolSide::On) ||
           s.conventional != plain.conventional || s.lead.has_value() ||
           s.plunge_feed.has_value() || s.step_down != plain.step_down || s.tool != plain.tool ||
           s.spindle != plain.spindle || s.unit != plain.unit;
}

std::string gcode_program(const ContourInput& input, float display_mode,
                          const SolutionContour& contour, const GcodeSettings& settings) {
    return program_of(input, display_mode, {contour.case_index, contour.solution_number},
                      contour.arcs(), false, settings);
}

std::string gcode_profile_program(const ContourInput& input, float display_mode, int case_index,
                                  std::span<const ExactArc> profile,
                                  const GcodeSettings& settings) {
    return program_of(input, display_mode, {case_index, 0}, profile, true, settings);
}

}  // namespace kontur
