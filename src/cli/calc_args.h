// kontur-calc's command line: the seven values of a calculation (or a batch
// file of them), the sector angles and the display mode, what goes to
// standard output, which solution is wanted and which drawings are written.
// Every value is checked and stored as the data-entry screen does, but read
// whole: a number followed by other characters is refused.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "calculation/entry_check.h"
#include "export/gcode.h"
#include "export/selection.h"
#include "model/model.h"

namespace kontur {

enum class OutputFormat { Text, Csv, Json };

struct CalcRequest {
    ContourInput input;  // the seven values and both sector angles as stored
    float display_mode = 0;
    OutputFormat format = OutputFormat::Text;
    SolutionChoice solution;
    std::string dxf_file, svg_file, gcode_file;  // empty: not written
    bool dxf_polylines = false;                  // each chain of the DXF as one LWPOLYLINE
    GcodeSettings cut;                           // how the G-code program cuts
    // The batch file, "-" for standard input; empty: one calculation of the
    // values on the command line.
    std::string batch_file;
    bool show_help = false, show_version = false;
};

// A command line that cannot be run. what() is one line (UTF-8) that names the
// argument, its control characters escaped, and the rule it breaks.
class CalcArgsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads argv. A negative number is a value, not an option; "--" ends the
// options. With --help or --version the values are not required; with
// --batch none are given. Refuses --gcode without --solution, drawings with
// --batch and two outputs that name the same file.
CalcRequest parse_calc_args(int argc, char** argv);

// The value named name ("X1", "--sectors A1", ...) from typed (already
// trimmed) by the data-entry screen's ranges and rounding, the number read
// whole; any number whose value is zero ("0.0", "-0", "0,000", ".0") is 0,
// never -0. current is the value it replaces when typed is empty. Throws
// CalcArgsError. The batch reader checks the values of its lines with it too.
float checked_value(std::string_view name, std::string_view typed, FieldKind kind, float current);

// The display mode named name from typed: a number whose value is 0 or 1
// ("0", "1", "1.000"). Throws CalcArgsError.
float checked_display_mode(std::string_view name, std::string_view typed);

// A field's name on the command line: its batch name in capitals ("X1").
std::string command_line_name(const InputField& field);

// The text --help prints.
std::string calc_usage();

}  // namespace kontur
