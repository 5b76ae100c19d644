// The search for a label's place, apart from the module's interface so that
// tests can check it on its own.
#pragma once

#include <optional>

#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

// Distance from the centre of a box w x h to its edge in the direction a.
float label_reach(float a, float w, float h);

// Top-left corner for the label of the pixel (px, py) whose protection circle
// has radius g: the first of 32 spots round the point (from 15 degrees in
// steps of pi/16, 4 pixels clear of the circle) whose 13 x 7 block holds no
// set pixel, else the spot with the fewest, the earlier of equal counts, else
// the first spot inside the window less the margin. Nothing when no spot lies
// inside it.
std::optional<PlanePoint> place_label(const Screen& screen, float px, float py, float g,
                                      const PixelRect& window, float margin);

}  // namespace kontur
