#include "export/gcode.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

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

std::int64_t steps_of(double mm) {
    return std::llround(mm * static_cast<double>(STEPS_PER_MM));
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

std::string header(const ContourInput& in, float display_mode, const SolutionContour& contour,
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
    out += ascii_comment("Fall " + std::to_string(contour.case_index + 1) + ": " +
                         case_caption_utf8(contour.case_index) + "  L\xC3\xB6sung " +
                         std::to_string(contour.solution_number));
    out +=
        ascii_comment("mm  Sicherheitsh\xC3\xB6he " + decimal(settings.safe_z) + "  Tiefe " +
                      decimal(settings.depth) + "  Vorschub " + decimal(settings.feed) + " mm/min");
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
    ChainWriter(std::string& out, Steps start) : out_(out), at_(start) {}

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
        out_ += "G1 " + xy_words(at_) + "\n";
    }

    void arc_move(bool ccw, ExactPoint centre, Steps to) {
        const Steps c = steps_of(centre);
        out_ += std::string(ccw ? "G3 " : "G2 ") + xy_words(to) + " I" + decimal(c.x - at_.x) +
                " J" + decimal(c.y - at_.y) + "\n";
        at_ = to;
    }

    std::string& out_;
    Steps at_;
};

}  // namespace

double gcode_written(double value) {
    return static_cast<double>(steps_of(value)) / static_cast<double>(STEPS_PER_MM);
}

std::string gcode_program(const ContourInput& input, float display_mode,
                          const SolutionContour& contour, const GcodeSettings& settings) {
    std::string out = header(input, display_mode, contour, settings);
    out += "G17 G21 G90 G91.1 G94\n";
    out += "G0 Z" + decimal(settings.safe_z) + "\n";
    const auto arcs = contour.arcs();
    if (!arcs.empty()) {
        const Steps start = steps_of(arcs.front().start);
        out += "G0 " + xy_words(start) + "\n";
        out += "G1 Z" + decimal(settings.depth) + " F" + decimal(settings.feed) + "\n";
        ChainWriter chain(out, start);
        for (const ExactArc& arc : arcs)
            chain.arc(arc);
        out += "G0 Z" + decimal(settings.safe_z) + "\n";
    }
    out += "M2\n";
    return out;
}

}  // namespace kontur
