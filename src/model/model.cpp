#include "model/model.h"

#include <climits>
#include <cmath>

namespace kontur {

double round_half_even(double v) {
    if (!std::isfinite(v))
        return v;
    return std::nearbyint(v);  // the default rounding mode is to nearest, ties to even
}

int round_to_int(double v) {
    if (std::isnan(v))
        return 0;
    double r = round_half_even(v);
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

bool has_case_bit(float set, int bit) {
    long whole = static_cast<long>(round_half_even(set));
    return (whole & bit) == bit;
}

}  // namespace kontur
