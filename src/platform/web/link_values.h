// The values of a calculation in the fragment of the page's address
// ("#x1=0&y1=0&r1=10&…&c4=10"), and the keys that type such values into the
// data entry, so that a link goes through the entry's own checks.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "entry/data_entry.h"
#include "model/model.h"

namespace kontur {

// The fields of the fragment are those of INPUT_FIELDS, under their link names.

// The value of field (0 to 12, in the order of INPUT_FIELDS).
float field_value(const ContourInput& values, int field);

// The text that, typed into its field, stores value again: the number with at
// most three decimals and no trailing zeros, "0" for every value that reads
// as zero (the entry takes only the text "0" as zero).
std::string typed_text_of(float value);

// The name in the fragment of the result pages' display mode, present only
// when the pages show the other mode ("d=1").
inline constexpr std::string_view LINK_DISPLAY_MODE_NAME = "d";

// The first count fields of values (sector angles in degrees) as a fragment
// without its "#"; "" for none.
std::string link_fragment(const ContourInput& values, int count);
// The fragment of a whole calculation shown in display_mode: every field, and
// "&d=1" when the mode is not the first page's.
std::string results_fragment(const ContourInput& values, float display_mode);

// The keys that type a fragment's values from the title screen on: a blank
// that leaves the title, then per field in the entry's order its value and
// Enter, up to the first field the fragment does not name. Nothing when it
// names no field. %XX escapes are decoded, the text is read as UTF-8 and
// mapped to code page 437 like typed characters; control characters are left
// out, so that no value can end its field early. A fragment of every field
// with "d=1" ends with D, so the result pages open in the other display mode.
std::vector<std::string> keys_typing_link(std::string_view fragment);

}  // namespace kontur
