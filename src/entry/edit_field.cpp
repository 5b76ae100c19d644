#include "entry/edit_field.h"

#include <algorithm>
#include <string>

#include "entry/fixed_text.h"
#include "model/model.h"
#include "screen/numbers.h"

namespace kontur {

namespace {

constexpr float VALUE_LIMIT = 999.999f;  // the float nearest 999.999: 999.9990234375

// Blanks the row from column to 80.
void clear_field(Screen& screen, int row, int column) {
    screen.locate(row, column);
    screen.print_spaces(TEXT_COLUMNS - column);
    screen.locate(row, TEXT_COLUMNS);
    screen.print_text(" ");
}

void show_message(Screen& screen, const FieldMessage& message) {
    screen.locate(MESSAGE_ROW, message.column);
    screen.print_text(message.text);
}

float whole_number(float v) {
    return static_cast<float>(round_half_even(v));
}

FieldCheck refused(const FieldMessage* message = nullptr) {
    return {false, 0, message};
}

FieldCheck check_in_range(FieldKind kind, float v) {
    switch (kind) {
        case FieldKind::Angle:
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
    if (v > VALUE_LIMIT || v < -VALUE_LIMIT)
        return refused(&VALUE_RANGE_MESSAGE);
    // Reading the fixed-point text back keeps the value to the nearest thousandth.
    return {true, static_cast<float>(parse_number(number_to_text(v)))};
}

FieldKind kind_of(float code) {
    const int k = round_to_int(code);
    if (k == static_cast<int>(FieldKind::Angle))
        return FieldKind::Angle;
    if (k == static_cast<int>(FieldKind::Colour))
        return FieldKind::Colour;
    return FieldKind::Value;
}

}  // namespace

FieldCheck check_entry(std::string_view typed, float current, FieldKind kind) {
    if (typed.empty()) {
        if (current == NO_VALUE)
            return refused(&EMPTY_ENTRY_MESSAGE);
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

void edit_field(Screen& screen, const float& row, const float& column, float& target,
                const float& kind) {
    const int r = round_to_int(row);
    const int c = round_to_int(column);
    for (;;) {
        screen.set_text_colour(LIGHT_RED);
        clear_field(screen, r, c);
        screen.locate(r, c);
        const std::string typed = screen.read_field();
        screen.locate(MESSAGE_ROW, 1);
        screen.print_spaces(TEXT_COLUMNS - 1);
        const FieldCheck check = check_entry(typed, target, kind_of(kind));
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
