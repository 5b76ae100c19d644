// Whether a program is the machining kind, apart from the module's interface
// so that tests can check it on its own.
#pragma once

#include "export/gcode.h"

namespace kontur {

// True unless the settings hold only the safe height, depth and feed: the
// program is then written as the plain program of the centre on the line.
bool is_machine_program(const GcodeSettings& settings);

}  // namespace kontur
