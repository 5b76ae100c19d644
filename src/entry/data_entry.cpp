// Plain form of the data entry: the thirteen fields in order, each read with
// read_field; Enter alone keeps the current value.
#include "entry/data_entry.h"

#include <array>

#include "screen/numbers.h"

namespace kontur {

void run_data_entry(Screen& screen, const GlyphFont&, const float& first_run, ContourInput& input,
                    DisplaySettings& display) {
    if (first_run == 1) {
        screen.fill_box(0, 0, 639, 479, 0);
        input.x1 = input.y1 = input.r1 = input.x2 = input.y2 = input.r2 = input.r3 = NO_VALUE;
    }
    const std::array<std::pair<const char*, float*>, 13> fields = {{
        {"x1", &input.x1},
        {"y1", &input.y1},
        {"r1", &input.r1},
        {"x2", &input.x2},
        {"y2", &input.y2},
        {"r2", &input.r2},
        {"r3", &input.r3},
        {"sector 1", &display.sector_rad_1},
        {"sector 2", &display.sector_rad_2},
        {"contour", &input.contour_colour},
        {"aux lines", &input.aux_line_colour},
        {"centre guards", &input.centre_guard_colour},
        {"point guards", &input.point_guard_colour},
    }};
    screen.set_text_colour(11);
    screen.locate(2, 1);
    for (const auto& [label, value] : fields) {
        screen.print_text(label);
        screen.print_text(" ? ");
        const std::string typed = screen.read_field();
        if (!typed.empty())
            *value = static_cast<float>(parse_number(typed));
    }
}

}  // namespace kontur
