// The 13 input fields of a calculation in one table, in the data entry's
// order: the circles, the third radius, the two sector angles, the four
// colours. Each field's kind (and with it the range the entry check allows),
// the ContourInput member it is stored in, and its name in the page's link,
// as kontur-calc's batch column (in capitals on its command line) and as the
// JSON report's key. The data entry, the link, the batch reader, the command
// line and the JSON report all read them here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "model/model.h"

namespace kontur {

// What a field holds: a length or coordinate (-999.999 to 999.999, to the
// thousandth), an angle in whole degrees (0 to 360), a colour (0 to 15).
enum class FieldKind { Value = 1, Angle = 2, Colour = 3 };

struct InputField {
    FieldKind kind;
    float ContourInput::*member;
    std::string_view link_name;
    std::string_view batch_name;  // "" for a field a batch line does not give
    std::string_view json_key;    // "" for a field the JSON report does not list
};

inline constexpr std::size_t INPUT_FIELD_COUNT = 13;

inline constexpr std::array<InputField, INPUT_FIELD_COUNT> INPUT_FIELDS = {{
    {FieldKind::Value, &ContourInput::x1, "x1", "x1", "x1"},
    {FieldKind::Value, &ContourInput::y1, "y1", "y1", "y1"},
    {FieldKind::Value, &ContourInput::r1, "r1", "r1", "r1"},
    {FieldKind::Value, &ContourInput::x2, "x2", "x2", "x2"},
    {FieldKind::Value, &ContourInput::y2, "y2", "y2", "y2"},
    {FieldKind::Value, &ContourInput::r2, "r2", "r2", "r2"},
    {FieldKind::Value, &ContourInput::r3, "r3", "r3", "r3"},
    {FieldKind::Angle, &ContourInput::sector_angle_1, "s1", "a1", "sector_angle_1"},
    {FieldKind::Angle, &ContourInput::sector_angle_2, "s2", "a2", "sector_angle_2"},
    {FieldKind::Colour, &ContourInput::contour_colour, "c1", "", ""},
    {FieldKind::Colour, &ContourInput::aux_line_colour, "c2", "", ""},
    {FieldKind::Colour, &ContourInput::centre_guard_colour, "c3", "", ""},
    {FieldKind::Colour, &ContourInput::point_guard_colour, "c4", "", ""},
}};

// How many fields at the start of the table have a property; a field with
// it after a field without it does not compile.
consteval std::size_t leading_fields(bool (*has)(const InputField&)) {
    std::size_t count = 0;
    while (count < INPUT_FIELD_COUNT && has(INPUT_FIELDS[count]))
        ++count;
    for (std::size_t i = count; i < INPUT_FIELD_COUNT; ++i)
        if (has(INPUT_FIELDS[i]))
            throw "the fields with this property must be the first ones";
    return count;
}

// The fields of the circles and the third radius, which every calculation
// must be given.
inline constexpr std::size_t REQUIRED_FIELD_COUNT =
    leading_fields([](const InputField& field) { return field.kind == FieldKind::Value; });
// The fields a batch line may give.
inline constexpr std::size_t BATCH_FIELD_COUNT =
    leading_fields([](const InputField& field) { return !field.batch_name.empty(); });
// The fields the JSON report lists.
inline constexpr std::size_t JSON_FIELD_COUNT =
    leading_fields([](const InputField& field) { return !field.json_key.empty(); });

}  // namespace kontur
