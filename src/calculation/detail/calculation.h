// The settings a calculation draws with, apart from the module's interface so
// that tests and benchmarks can draw without solving.
#pragma once

#include "model/model.h"

namespace kontur {

// The settings a calculation draws with: reset, the working pair of sector
// angles turned from degrees into radians, the margin widened by the larger
// guard radius.
void prepare_display_settings(DisplaySettings& display);

}  // namespace kontur
