// The data-entry screen: heading, section headings and one line per field
// with its label and current value (or, on the first visit, a hint for the
// numbers still to be typed), then the thirteen fields edited in order.
#include "entry/data_entry.h"

#include <array>
#include <string_view>

#include "banner/banner.h"
#include "entry/edit_field.h"
#include "screen/print_numbers.h"

namespace kontur {

namespace {

constexpr int SECTION_COLUMN = 13;
constexpr int LABEL_COLUMN = 23;

// "(±∙∙∙.∙∙∙)": the shape of a number still to be typed.
constexpr std::string_view VALUE_HINT = "(\xF1\xF9\xF9\xF9.\xF9\xF9\xF9)";

struct Section {
    int row;
    const char* title;
};

constexpr std::array<Section, 5> SECTIONS = {
    {{8, "Kreis 1:"}, {12, "Kreis 2:"}, {16, "Kreis 3:"}, {19, "Sektorwinkel:"}, {22, "Farben:"}}};

struct Field {
    int row;
    const char* label;  // padded so that every value ends in column 55
    float* target;
    FieldKind kind;
};

const char* picture_of(FieldKind kind) {
    switch (kind) {
        case FieldKind::Angle:
            return "(###)";
        case FieldKind::Colour:
            return "(##)";
        case FieldKind::Value:
            break;
    }
    return "(####.###)";
}

// Where each field of the table stands, and its label.
struct FieldPlace {
    int row;
    const char* label;
};

constexpr const char* CENTRE_X = "Mittelpunkt in X       ";
constexpr const char* CENTRE_Y = "Mittelpunkt in Y       ";
constexpr const char* RADIUS = "Radius                 ";
constexpr std::array<FieldPlace, INPUT_FIELD_COUNT> FIELD_PLACES = {{
    {9, CENTRE_X},
    {10, CENTRE_Y},
    {11, RADIUS},
    {13, CENTRE_X},
    {14, CENTRE_Y},
    {15, RADIUS},
    {17, RADIUS},
    {20, "Sektorwinkel des 1. Kreises "},
    {21, "Sektorwinkel des 2. Kreises "},
    {23, "Kontur                       "},
    {24, "Hilfslinien                  "},
    {25, "Kreismittelpunktschutzkreise "},
    {26, "Tangierungspunktschutzkreise "},
}};

std::array<Field, ENTRY_FIELD_COUNT> fields_of(ContourInput& input, DisplaySettings& display) {
    std::array<Field, ENTRY_FIELD_COUNT> fields{};
    for (std::size_t i = 0; i < INPUT_FIELD_COUNT; ++i) {
        const InputField& field = INPUT_FIELDS[i];
        float* target = &(input.*field.member);
        // The sector angles are edited in degrees in the working pair.
        if (field.member == &ContourInput::sector_angle_1)
            target = &display.sector_rad_1;
        else if (field.member == &ContourInput::sector_angle_2)
            target = &display.sector_rad_2;
        fields[i] = {FIELD_PLACES[i].row, FIELD_PLACES[i].label, target, field.kind};
    }
    return fields;
}

// The title screen still stands on the first visit: clear all of it but the
// title box at the top and the credit box at the bottom.
void clear_title_screen(Screen& screen) {
    const auto clear = [&](const PixelRect& r) {
        screen.fill_box(r.left, r.top, r.right, r.bottom, BLACK);
    };
    clear({0, DESCRIPTION_BOX.top, SCREEN_RIGHT, CREDIT_BOX.top - 1});
    clear(BOTTOM_LEFT_LINES);
    clear(BOTTOM_RIGHT_LINE);
}

void forget_numbers(ContourInput& input) {
    input.x1 = input.y1 = input.r1 = NO_VALUE;
    input.x2 = input.y2 = input.r2 = NO_VALUE;
    input.r3 = NO_VALUE;
}

void draw_headings(Screen& screen) {
    screen.set_text_colour(LIGHT_RED);
    screen.locate(6, 34);
    screen.print_text("Dateneingabe");
    screen.draw_line(262, 96, 360, 96, LIGHT_RED);
    screen.set_text_colour(YELLOW);
    for (const Section& section : SECTIONS) {
        screen.locate(section.row, SECTION_COLUMN);
        screen.print_text(section.title);
    }
}

void draw_field_line(Screen& screen, const Field& field, bool show_hint) {
    screen.locate(field.row, LABEL_COLUMN);
    screen.set_text_colour(LIGHT_CYAN);
    screen.print_text(field.label);
    screen.set_text_colour(LIGHT_MAGENTA);
    if (show_hint)
        screen.print_text(VALUE_HINT);
    else
        print_number(screen, picture_of(field.kind), *field.target);
    screen.set_text_colour(LIGHT_CYAN);
    screen.print_text(" :", true);
}

// The section a field's row lies in: the last heading above it.
const Section& section_of(int row) {
    const Section* found = &SECTIONS.front();
    for (const Section& section : SECTIONS)
        if (section.row < row)
            found = &section;
    return *found;
}

std::string without_end(std::string_view text, std::string_view trailing) {
    return std::string(text.substr(0, text.find_last_not_of(trailing) + 1));
}

}  // namespace

std::string entry_field_name(int field) {
    ContourInput input;
    DisplaySettings display;
    const auto fields = fields_of(input, display);
    const Field& named = fields.at(static_cast<std::size_t>(field));
    return without_end(section_of(named.row).title, ":") + ", " + without_end(named.label, " ");
}

void run_data_entry(Screen& screen, float first_run, ContourInput& input, DisplaySettings& display,
                    const FieldWatcher& watcher) {
    const bool first_visit = first_run == 1;
    if (first_visit) {
        clear_title_screen(screen);
        forget_numbers(input);
    } else {
        draw_title_box(screen);
        draw_credit_box(screen);
    }
    draw_headings(screen);
    const auto fields = fields_of(input, display);
    for (const Field& field : fields)
        draw_field_line(screen, field, first_visit && field.kind == FieldKind::Value);
    const float column = FIELD_COLUMN;
    const auto tell = [&watcher](int field) {
        if (watcher)
            watcher(field);
    };
    for (int index = 0; index < ENTRY_FIELD_COUNT; ++index) {
        const Field& field = fields[index];
        const float row = static_cast<float>(field.row);
        tell(index);
        edit_field(screen, row, column, *field.target, field.kind);
    }
    tell(ENTRY_FIELD_COUNT);
}

}  // namespace kontur
