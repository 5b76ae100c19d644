/*
 * Looks up a view's fixed point names; view must be 0 to 3, unchecked.
 */
#include "arcs/point_names.h"

namespace kontur {

PointNames view_point_names(int view) {
    static constexpr PointNames NAMES[4] = {
        {"S1", "S2", "M3"}, {"S3", "S4", "M4"}, {"S5", "S6", "M5"}, {"S7", "S8", "M6"}};
    return NAMES[view];
}

}  // namespace kontur
