// The box of one arc, apart from the module's interface so that tests can
// check it on its own.
#pragma once

#include "drawing/solution_view.h"

namespace kontur {

// A box that holds the centre and the arc from start to end, found by
// sampling the arc about every 0.05 rad with the last sample on its end.
// Start and end of equal text mean the whole circle.
Extent arc_extent(float cx, float cy, float r, float start, float end);

}  // namespace kontur
