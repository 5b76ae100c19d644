#include "arcs/arc_sides.h"

#include "model/model.h"

namespace kontur {

namespace {

// Which side of its tangency direction each given circle's sector lies on,
// per case, for arc flag 0.
struct SectorSides {
    bool circle_1_before, circle_2_before;
};
constexpr SectorSides CASE_SECTOR_SIDES[CASE_COUNT] = {
    {true, false},   // Opposite
    {false, true},   // SameSide
    {true, true},    // Between1
    {false, false},  // Between2
};

}  // namespace

float arc_flag_of(int solution_number, float display_mode) {
    return solution_number == 1 ? display_mode : static_cast<float>(1.0 - display_mode);
}

ArcSides arc_sides(int case_index, float arc_flag) {
    const bool swapped = arc_flag != 0;
    const SectorSides sides = CASE_SECTOR_SIDES[case_index];
    return {sides.circle_1_before != swapped, sides.circle_2_before != swapped, !swapped};
}

}  // namespace kontur
