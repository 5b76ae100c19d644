// The field editor of the data-entry screen: reads one entry typed at a fixed
// place of the text grid, checks it against the range of the field's kind,
// stores it and shows the accepted value where it was typed.
#pragma once

#include "calculation/entry_check.h"
#include "screen/screen.h"

namespace kontur {

// Row of every refusal message; its columns 1 to 79 are cleared after every entry.
inline constexpr int MESSAGE_ROW = 28;
// Column where every field of the data-entry screen is typed.
inline constexpr int FIELD_COLUMN = 59;

// Edits target at (row, column) until check_entry accepts an entry for a
// field of kind. The echo keeps a comma typed as the decimal point; a second
// separator ends the number. A refusal flushes the keyboard and
// beeps; a range or empty-entry refusal also leaves a message on MESSAGE_ROW.
void edit_field(Screen& screen, float row, float column, float& target, FieldKind kind);

}  // namespace kontur
