// The program's version, as the build gives it.
#pragma once

#include <string_view>

namespace kontur {

// "1.0.0": the version the title screen shows.
std::string_view program_version();

}  // namespace kontur
