// kontur-calc's command line: the seven values of a calculation, the sector
// angles and the display mode, what goes to standard output and which drawings
// are written. Every value is checked and stored as the data-entry screen does.
#pragma once

#include <stdexcept>
#include <string>

#include "model/model.h"

namespace kontur {

enum class OutputFormat { Text, Csv, Json };

struct CalcRequest {
    ContourInput input;  // the seven values and both sector angles as stored
    float display_mode = 0;
    OutputFormat format = OutputFormat::Text;
    std::string dxf_file, svg_file;  // empty: not written
    bool show_help = false, show_version = false;
};

// A command line that cannot be run. what() is one line (UTF-8) that names the
// argument and the rule it breaks.
class CalcArgsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads argv. A negative number is a value, not an option; "--" ends the
// options. With --help or --version the values are not required.
CalcRequest parse_calc_args(int argc, char** argv);

// The text --help prints.
std::string calc_usage();

}  // namespace kontur
