// The names the result pages give to the points of a solution. M1 and M2 are
// always "M1" and "M2"; the touching points and the third centre are named
// by the view that shows the solution.
#pragma once

namespace kontur {

struct PointNames {
    const char* touch_1;
    const char* touch_2;
    const char* third_centre;
};

inline constexpr const char* CENTRE_1_NAME = "M1";
inline constexpr const char* CENTRE_2_NAME = "M2";

// The names of view 0..3 (S1 S2 M3, S3 S4 M4, S5 S6 M5, S7 S8 M6).
PointNames view_point_names(int view);

}  // namespace kontur
