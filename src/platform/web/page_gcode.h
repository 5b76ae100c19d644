// The G-code downloads of an enlarged view: the program of the solution it
// shows and that of its case's closed profile, cut with the page's machining
// fields, each what kontur-calc --solution K.S --gcode or --profile K --gcode
// writes with the same options.
#pragma once

#include <string>
#include <string_view>

#include "app/program_state.h"
#include "export/gcode.h"

namespace kontur {

enum class GcodeDownload { Solution, Profile };

// The settings of the page's machining fields: lines "name=value", the
// option names without their leading "--"; a field left empty keeps the
// option's default. Throws MachiningOptionError for a value the option refuses.
GcodeSettings machining_of_fields(std::string_view fields);

// The program of the enlarged view that stands in state; empty on a page.
// Throws MachiningOptionError for a field, GcodeRefused for a program that
// cannot be cut (its reason as the message).
std::string gcode_download(const ProgramState& state, GcodeDownload which, std::string_view fields);

}  // namespace kontur
