/*
 * Formats the number into text first, then prints it at the cursor with one print_text call.
 */
#include "screen/print_numbers.h"

#include "text/numbers.h"

namespace kontur {

void print_value(Screen& screen, float x) {
    screen.print_text(number_text(x) + " ", true);
}

void print_number(Screen& screen, std::string_view picture, float x) {
    screen.print_text(picture_text(picture, x));
}

}  // namespace kontur
