// The machining options of the G-code programs, one parser and one set of
// defaults for kontur-calc and the window: heights, feeds, the tool and its
// side, passes, spindle and unit. Every number is read whole and checked as
// the program would write it.
#pragma once

#include <getopt.h>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "export/gcode.h"

namespace kontur {

// An option that cannot be used; what() is one line (UTF-8) that names the
// option, the argument escaped, and the rule it breaks.
class MachiningOptionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The first getopt code of the machining options; the codes after it are theirs.
inline constexpr int FIRST_MACHINING_CODE = 1024;

// getopt_long's entries for the machining options (no terminating entry).
std::span<const option> machining_options();

// Takes the option of getopt code code with its argument value (empty for a
// flag) into settings; false when code is none of the machining options.
// Throws MachiningOptionError.
bool take_machining_option(GcodeSettings& settings, int code, std::string_view value);

// Takes the option named name (without its leading "--", "tool-diameter")
// with its value into settings, as take_machining_option does; an unknown
// name is refused. Throws MachiningOptionError.
void take_machining_named(GcodeSettings& settings, std::string_view name, std::string_view value);

// The rules between the machining options, once the whole command line is
// read: feeds and speed above 0 and the safe height above the depth as
// written, a pass count a program can hold. Throws MachiningOptionError.
void check_machining(const GcodeSettings& settings);

// The lines of --help that describe the machining options.
std::string machining_usage();

}  // namespace kontur
