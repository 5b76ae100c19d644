#include "cli/machining_options.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "files/printable.h"
#include "language/language.h"
#include "text/blanks.h"
#include "text/numbers.h"

namespace kontur {

namespace {

enum MachiningCode : int {
    SAFE_Z = FIRST_MACHINING_CODE,
    DEPTH,
    FEED,
    PLUNGE_FEED,
    TOOL_DIAMETER,
    SIDE,
    CONVENTIONAL,
    LEAD,
    STEP_DOWN,
    TOOL,
    SPINDLE,
    UNITS
};

constexpr option OPTIONS[] = {{"safe-z", required_argument, nullptr, SAFE_Z},
                              {"depth", required_argument, nullptr, DEPTH},
                              {"feed", required_argument, nullptr, FEED},
                              {"plunge-feed", required_argument, nullptr, PLUNGE_FEED},
                              {"tool-diameter", required_argument, nullptr, TOOL_DIAMETER},
                              {"side", required_argument, nullptr, SIDE},
                              {"conventional", no_argument, nullptr, CONVENTIONAL},
                              {"lead", required_argument, nullptr, LEAD},
                              {"step-down", required_argument, nullptr, STEP_DOWN},
                              {"tool", required_argument, nullptr, TOOL},
                              {"spindle", required_argument, nullptr, SPINDLE},
                              {"units", required_argument, nullptr, UNITS}};

[[noreturn]] void fail(const std::string& message) {
    throw MachiningOptionError(message);
}

std::string quoted(std::string_view text) {
    // Appended: GCC 12 warns falsely (-Wrestrict) about a literal before a temporary.
    std::string shown(1, '"');
    shown += printable(text);
    shown += '"';
    return shown;
}

// A number of the options, read whole (a German keyboard's decimal comma
// taken as a point) and no larger than the program can write.
double measure_of(const char* option, std::string_view typed) {
    const std::string_view text = trim_blanks(typed);
    std::string number(text);
    std::replace(number.begin(), number.end(), ',', '.');
    const double value = parse_number(number);
    if (text.empty() || number_length(number) != number.size() || !std::isfinite(value))
        fail(std::string(option) + " " + quoted(typed) + ": " + tr("not a number"));
    if (std::fabs(value) > GCODE_MAX_VALUE)
        fail(
            fill(tr("%s %s: too large for the G-code (at most %s in magnitude)"),
                 {option, quoted(typed), std::to_string(static_cast<long long>(GCODE_MAX_VALUE))}));
    return value;
}

double not_negative(const char* option, std::string_view typed) {
    const double value = measure_of(option, typed);
    if (gcode_written(value) < 0)
        fail(fill(tr("%s %s: must not be negative"), {option, quoted(typed)}));
    return value;
}

// A number that must stay above 0 as written (written: how it is written).
double positive(const char* option, std::string_view typed, double (*written)(double)) {
    const double value = measure_of(option, typed);
    if (!(written(value) > 0))
        fail(fill(tr("%s %s: must be greater than 0 (as written)"), {option, quoted(typed)}));
    return value;
}

int tool_number_of(std::string_view typed) {
    const double value = measure_of("--tool", typed);
    if (value < 1 || value != std::floor(value))
        fail(fill(tr("--tool %s: a tool number is a whole number from 1"), {quoted(typed)}));
    return static_cast<int>(value);
}

ToolSide side_of(std::string_view typed) {
    static constexpr std::pair<std::string_view, ToolSide> NAMES[] = {
        {"on", ToolSide::On},
        {"left", ToolSide::Left},
        {"right", ToolSide::Right},
        {"outside", ToolSide::Outside},
        {"inside", ToolSide::Inside}};
    for (const auto& [name, side] : NAMES)
        if (typed == name)
            return side;
    fail(fill(tr("--side %s: unknown side (on, left, right, outside or inside)"),
              {printable(typed)}));
}

LengthUnit unit_of(std::string_view typed) {
    if (typed == "mm")
        return LengthUnit::Millimetre;
    if (typed == "inch")
        return LengthUnit::Inch;
    fail(fill(tr("--units %s: unknown unit (mm or inch)"), {printable(typed)}));
}

}  // namespace

std::span<const option> machining_options() {
    return OPTIONS;
}

bool take_machining_option(GcodeSettings& settings, int code, std::string_view value) {
    switch (code) {
        case SAFE_Z:
            settings.safe_z = measure_of("--safe-z", value);
            return true;
        case DEPTH:
            settings.depth = measure_of("--depth", value);
            return true;
        case FEED:
            settings.feed = measure_of("--feed", value);
            return true;
        case PLUNGE_FEED:
            settings.plunge_feed = positive("--plunge-feed", value, gcode_written);
            return true;
        case TOOL_DIAMETER:
            settings.tool_diameter = not_negative("--tool-diameter", value);
            return true;
        case SIDE:
            settings.side = side_of(value);
            return true;
        case CONVENTIONAL:
            settings.conventional = true;
            return true;
        case LEAD:
            settings.lead = not_negative("--lead", value);
            return true;
        case STEP_DOWN:
            settings.step_down = positive("--step-down", value, gcode_written);
            return true;
        case TOOL:
            settings.tool = tool_number_of(value);
            return true;
        case SPINDLE:
            settings.spindle = positive("--spindle", value, gcode_written_speed);
            return true;
        case UNITS:
            settings.unit = unit_of(value);
            return true;
        default:
            return false;
    }
}

void take_machining_named(GcodeSettings& settings, std::string_view name, std::string_view value) {
    for (const option& entry : OPTIONS)
        if (name == entry.name) {
            take_machining_option(settings, entry.val, value);
            return;
        }
    fail(fill(tr("unknown option %s"), {printable(name)}));
}

void check_machining(const GcodeSettings& settings) {
    if (gcode_written(settings.feed) <= 0)
        fail(tr("--feed: the feed must be greater than 0"));
    if (gcode_written(settings.safe_z) <= gcode_written(settings.depth))
        fail(tr("--safe-z: the safe height must lie above the depth (--depth)"));
    if (gcode_pass_count(settings) > GCODE_MAX_PASSES)
        fail(fill(tr("--step-down: %s passes down to the depth, at most %s"),
                  {std::to_string(gcode_pass_count(settings)), std::to_string(GCODE_MAX_PASSES)}));
}

std::string machining_usage() {
    return tr(
        "  --safe-z L               the G-code's safe height (default 5)\n"
        "  --depth L                the G-code's cutting depth (default 0)\n"
        "  --feed V                 feed per minute (default 100)\n"
        "  --plunge-feed V          feed when plunging (default: --feed)\n"
        "  --step-down L            at most this deep a pass (default: one pass)\n"
        "  --tool-diameter D        cutter diameter: the path lies D/2 beside the line\n"
        "  --side SIDE              on, left, right (solution, default on),\n"
        "                           outside, inside (profile, default outside)\n"
        "  --conventional           conventional instead of climb milling (spindle\n"
        "                           clockwise)\n"
        "  --lead R                 radius of the lead-in and lead-out arcs (default D/2,\n"
        "                           0 none)\n"
        "  --tool N                 tool change T N M6\n"
        "  --spindle RPM            spindle on (M3 S...) and off at the end (M5)\n"
        "  --units mm|inch          the unit of the entered numbers (default mm)\n");
}

}  // namespace kontur
