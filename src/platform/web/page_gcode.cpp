/*
 * Reads the page's machining fields into settings and makes the G-code of the enlarged view with
 * them. Without an enlarged solution gcode_download returns before it reads the fields, so a
 * refused value raises no error there. Otherwise it calculates afresh from the input in state and
 * passes on the choice of solution or profile.
 */
#include "platform/web/page_gcode.h"

#include "app/pages.h"
#include "calculation/calculation.h"
#include "cli/machining_options.h"
#include "export/chosen_gcode.h"
#include "text/blanks.h"

namespace kontur {

GcodeSettings machining_of_fields(std::string_view fields) {
    GcodeSettings settings;
    while (!fields.empty()) {
        const std::size_t end = fields.find('\n');
        const std::string_view line = fields.substr(0, end);
        // Moved on before the line is looked at, so that the continue below cannot meet the same
        // line again.
        fields = end == std::string_view::npos ? std::string_view{} : fields.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view value = trim_blanks(line.substr(equals + 1));
        if (!value.empty())
            take_machining_named(settings, line.substr(0, equals), value);
    }
    check_machining(settings);
    return settings;
}

std::string gcode_download(const ProgramState& state, GcodeDownload which,
                           std::string_view fields) {
    const std::optional<EnlargedSolution> enlarged = enlarged_solution(state);
    if (!enlarged)
        return {};
    const GcodeSettings settings = machining_of_fields(fields);
    // The choice counts cases from 1: case_index 0 is case 1.
    const int case_number = enlarged->case_index + 1;
    const SolutionChoice choice = which == GcodeDownload::Solution
                                      ? SolutionChoice{case_number, enlarged->solution_number}
                                      : SolutionChoice{case_number, 0, true};
    return chosen_gcode(calculate(state.input, state.display.display_mode), choice, settings);
}

}  // namespace kontur
