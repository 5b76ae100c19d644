// The field editor of the data-entry screen: reads one entry typed at a fixed
// place of the text grid, checks it against the range of the field's kind,
// stores it and shows the accepted value where it was typed.
#pragma once

#include <string_view>

#include "screen/screen.h"

namespace kontur {

// Kind codes as the data-entry screen passes them.
enum class FieldKind { Value = 1, Angle = 2, Colour = 3 };

// Row of every refusal message; its columns 1 to 79 are cleared after every entry.
inline constexpr int MESSAGE_ROW = 28;
// Column where every field of the data-entry screen is typed.
inline constexpr int FIELD_COLUMN = 59;

// A refusal message of the field editor: its text (code page 437) and the
// column of MESSAGE_ROW that centres it.
struct FieldMessage {
    int column;
    const char* text;
};
inline constexpr FieldMessage EMPTY_ENTRY_MESSAGE{23, "Es muss ein Wert eingegeben werden !"};
inline constexpr FieldMessage VALUE_RANGE_MESSAGE{18,
                                                  "Wert muss zwischen 999.999 und -999.999 sein !"};
inline constexpr FieldMessage ANGLE_RANGE_MESSAGE{21,
                                                  "Winkel muss zwischen 0\xF8 und 360\xF8 sein !"};
inline constexpr FieldMessage COLOUR_RANGE_MESSAGE{22, "Farbwert muss zwischen 0 und 15 sein !"};

// The verdict on one typed entry: accepted with the value to store, or
// refused with a message (or none, for a text that does not read as a number).
struct FieldCheck {
    bool accepted = false;
    float value = 0;
    const FieldMessage* message = nullptr;
};

// Checks typed (already trimmed) for a field of kind that holds current, by
// the rules edit_field applies; every other reader of entered values uses it too.
FieldCheck check_entry(std::string_view typed, float current, FieldKind kind);

// Edits target at (row, column) until an entry is accepted. kind is a
// FieldKind code. An empty entry keeps the value unless target is NO_VALUE;
// only the text "0" is taken as zero. A comma is read as the decimal point
// (the echo keeps it); a second separator ends the number. Value entries (-999.999 to 999.999) are
// kept to the nearest thousandth, angles (0 to 360) and colours (0 to 15) to
// the nearest whole number, halves to even. A refusal flushes the keyboard and
// beeps; a range or empty-entry refusal also leaves a message on MESSAGE_ROW.
void edit_field(Screen& screen, const float& row, const float& column, float& target,
                const float& kind);

}  // namespace kontur
