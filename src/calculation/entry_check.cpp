/*
 * Judges one typed entry and gives the value to store or a refusal. check_entry settles empty
 * text, decimal commas and zero first, then check_in_range applies the limits and rounding of the
 * field's kind.
 */
#include "calculation/entry_check.h"

#include <algorithm>
#include <string>

#include "model/model.h"
#include "text/fixed_text.h"
#include "text/numbers.h"

namespace kontur {

namespace {

constexpr float VALUE_LIMIT = 999.999f;  // the float nearest 999.999: 999.9990234375

float whole_number(float v) {
    return static_cast<float>(round_half_even(v));
}

FieldCheck refused(const FieldMessage* message = nullptr) {
    return {false, 0, message};
}

FieldCheck check_in_range(FieldKind kind, float v) {
    switch (kind) {
        case FieldKind::Angle:
            // The range is tested before rounding, so 360.4 is refused although it would round to
            // 360.
            if (v > 360 || v < 0)
                return refused(&ANGLE_RANGE_MESSAGE);
            return {true, whole_number(v)};
        case FieldKind::Colour:
            if (v > 15 || v < 0)
                return refused(&COLOUR_RANGE_MESSAGE);
            return {true, whole_number(v)};
        case FieldKind::Value:
            break;
    }
    // Both sides are floats, so a typed 999.999 equals the limit and passes.
    if (v > VALUE_LIMIT || v < -VALUE_LIMIT)
        return refused(&VALUE_RANGE_MESSAGE);
    return {true, nearest_thousandth(v)};
}

}  // namespace

FieldCheck check_entry(std::string_view typed, float current, FieldKind kind) {
    if (typed.empty()) {
        if (current == NO_VALUE)
            return refused(&EMPTY_ENTRY_MESSAGE);
        // The kept value is returned as it stands, neither range-checked nor rounded again.
        return {true, current};
    }
    // A German keyboard types the decimal point as a comma.
    std::string number(typed);
    std::replace(number.begin(), number.end(), ',', '.');
    const float v = static_cast<float>(parse_number(number));
    // A text that reads as zero counts only when it is exactly "0".
    if (v == 0 && typed != "0")
        return refused();
    return check_in_range(kind, v);
}

}  // namespace kontur
