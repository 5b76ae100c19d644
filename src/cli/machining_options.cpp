#include "cli/machining_options.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "files/printable.h"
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
        fail(std::string(option) + " " + quoted(typed) + ": keine Zahl");
    if (std::fabs(value) > GCODE_MAX_VALUE)
        fail(std::string(option) + " " + quoted(typed) +
             ": zu gro\xC3\x9F f\xC3\xBCr den G-Code (h\xC3\xB6"
             "chstens " +
             std::to_string(static_cast<long long>(GCODE_MAX_VALUE)) + " dem Betrag nach)");
    return value;
}

double not_negative(const char* option, std::string_view typed) {
    const double value = measure_of(option, typed);
    if (gcode_written(value) < 0)
        fail(std::string(option) + " " + quoted(typed) + ": darf nicht negativ sein");
    return value;
}

// A number that must stay above 0 as written (written: how it is written).
double positive(const char* option, std::string_view typed, double (*written)(double)) {
    const double value = measure_of(option, typed);
    if (!(written(value) > 0))
        fail(std::string(option) + " " + quoted(typed) +
             ": muss gr\xC3\xB6\xC3\x9F"
             "er als 0 sein (wie geschrieben)");
    return value;
}

int tool_number_of(std::string_view typed) {
    const double value = measure_of("--tool", typed);
    if (value < 1 || value != std::floor(value))
        fail("--tool " + quoted(typed) + ": eine Werkzeugnummer ist eine ganze Zahl ab 1");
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
    fail("--side " + printable(typed) +
         ": unbekannte Seite (on, left, right, outside oder inside)");
}

LengthUnit unit_of(std::string_view typed) {
    if (typed == "mm")
        return LengthUnit::Millimetre;
    if (typed == "inch")
        return LengthUnit::Inch;
    fail("--units " + printable(typed) + ": unbekannte Einheit (mm oder inch)");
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

void check_machining(const GcodeSettings& settings) {
    if (gcode_written(settings.feed) <= 0)
        fail(
            "--feed: der Vorschub muss gr\xC3\xB6\xC3\x9F"
            "er als 0 sein");
    if (gcode_written(settings.safe_z) <= gcode_written(settings.depth))
        fail(
            "--safe-z: die sichere H\xC3\xB6he muss \xC3\xBC"
            "ber der Tiefe (--depth) liegen");
    if (gcode_pass_count(settings) > GCODE_MAX_PASSES)
        fail("--step-down: " + std::to_string(gcode_pass_count(settings)) +
             " Durchg\xC3\xA4nge bis zur Tiefe, h\xC3\xB6"
             "chstens " +
             std::to_string(GCODE_MAX_PASSES));
}

std::string machining_usage() {
    return "  --safe-z L               sichere H\xC3\xB6he des G-Codes (Vorgabe 5)\n"
           "  --depth L                Tiefe des G-Codes (Vorgabe 0)\n"
           "  --feed V                 Vorschub je Minute (Vorgabe 100)\n"
           "  --plunge-feed V          Vorschub beim Eintauchen (Vorgabe: --feed)\n"
           "  --step-down L            h\xC3\xB6"
           "chstens so tief je Durchgang (Vorgabe: ein Durchgang)\n"
           "  --tool-diameter D        Fr\xC3\xA4serdurchmesser: die Bahn liegt D/2 neben der "
           "Linie\n"
           "  --side SEITE             on, left, right (L\xC3\xB6sung, Vorgabe on),\n"
           "                           outside, inside (Profil, Vorgabe outside)\n"
           "  --conventional           Gegenlauf statt Gleichlauf (Spindel rechtsdrehend)\n"
           "  --lead R                 Radius der Anfahr- und Abfahrb\xC3\xB6gen (Vorgabe D/2, 0 "
           "keine)\n"
           "  --tool N                 Werkzeugwechsel T N M6\n"
           "  --spindle U_PRO_MIN      Spindel ein (M3 S...) und am Ende aus (M5)\n"
           "  --units mm|inch          Einheit der eingegebenen Zahlen (Vorgabe mm)\n";
}

}  // namespace kontur
