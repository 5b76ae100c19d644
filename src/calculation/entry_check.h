// The ranges of the entered values and the check of one typed entry, shared
// by the data-entry screen and the command line.
#pragma once

#include <string_view>

#include "fields/fields.h"

namespace kontur {

// A refusal message of the check, in code page 437.
struct FieldMessage {
    const char* text;
};
inline constexpr FieldMessage EMPTY_ENTRY_MESSAGE{"Es muss ein Wert eingegeben werden !"};
inline constexpr FieldMessage VALUE_RANGE_MESSAGE{"Wert muss zwischen 999.999 und -999.999 sein !"};
inline constexpr FieldMessage ANGLE_RANGE_MESSAGE{"Winkel muss zwischen 0\xF8 und 360\xF8 sein !"};
inline constexpr FieldMessage COLOUR_RANGE_MESSAGE{"Farbwert muss zwischen 0 und 15 sein !"};

// The verdict on one typed entry: accepted with the value to store, or
// refused with a message (or none, for a text that does not read as a number).
struct FieldCheck {
    bool accepted = false;
    float value = 0;
    const FieldMessage* message = nullptr;
};

// Checks typed (already trimmed) for a field of kind that holds current: an
// empty entry keeps the value unless it is NO_VALUE; only the text "0" is
// taken as zero; a comma is read as the decimal point. Value entries
// (-999.999 to 999.999) are kept to the nearest thousandth, angles (0 to 360)
// and colours (0 to 15) to the nearest whole number, halves to even.
FieldCheck check_entry(std::string_view typed, float current, FieldKind kind);

}  // namespace kontur
