// The frame of one example figure, apart from the module's interface so that
// tests can check it on its own.
#pragma once

#include "screen/screen.h"

namespace kontur {

// Frame of one figure with its top-left corner at (left, top): an outer box in
// attribute 12, an inner box in 14, three dividers in 14 and four panel boxes
// of (panel_width + 2) x (panel_height + 2) pixels in 12.
void draw_example_frame(Screen& screen, float left, float top, float panel_width,
                        float panel_height);

}  // namespace kontur
