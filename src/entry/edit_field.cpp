#include "entry/edit_field.h"

#include <string>
#include <string_view>

#include "model/model.h"
#include "screen/print_numbers.h"

namespace kontur {

namespace {

// Blanks the row from column to 80.
void clear_field(Screen& screen, int row, int column) {
    screen.locate(row, column);
    screen.print_spaces(TEXT_COLUMNS - column);
    screen.locate(row, TEXT_COLUMNS);
    screen.print_text(" ");
}

// Centred on MESSAGE_ROW (of an odd leftover, the extra column goes right).
void show_message(Screen& screen, const FieldMessage& message) {
    const int length = static_cast<int>(std::string_view(message.text).size());
    screen.locate(MESSAGE_ROW, (TEXT_COLUMNS - length) / 2 + 1);
    screen.print_text(message.text);
}

}  // namespace

void edit_field(Screen& screen, float row, float column, float& target, FieldKind kind) {
    const int r = round_to_int(row);
    const int c = round_to_int(column);
    for (;;) {
        screen.set_text_colour(LIGHT_RED);
        clear_field(screen, r, c);
        screen.locate(r, c);
        const std::string typed = screen.read_field();
        screen.locate(MESSAGE_ROW, 1);
        screen.print_spaces(TEXT_COLUMNS - 1);
        const FieldCheck check = check_entry(typed, target, kind);
        if (check.accepted) {
            target = check.value;
            break;
        }
        if (check.message != nullptr)
            show_message(screen, *check.message);
        screen.flush_keyboard();  // keys typed ahead are lost
        screen.beep();
    }
    screen.set_text_colour(LIGHT_RED);
    clear_field(screen, r, c);
    // The sign position of a value that is 0 or more falls on the column before.
    screen.locate(r, target >= 0 ? c - 1 : c);
    print_value(screen, target);
}

}  // namespace kontur
