// Writing a number at the text cursor, plain or through a picture.
#pragma once

#include <string_view>

#include "screen/screen.h"

namespace kontur {

// number_text of x and one blank at the cursor, then a line end.
void print_value(Screen& screen, float x);
// picture_text of x at the cursor (no line end).
void print_number(Screen& screen, std::string_view picture, float x);

}  // namespace kontur
