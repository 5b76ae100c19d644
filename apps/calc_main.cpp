// kontur-calc: the calculation from the command line (or a batch of them),
// its results as text, CSV or JSON on standard output, its contours as DXF,
// SVG and G-code files.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculation/calculation.h"
#include "cli/batch.h"
#include "cli/calc_args.h"
#include "export/chosen_gcode.h"
#include "export/contours.h"
#include "export/dxf_drawing.h"
#include "export/gcode.h"
#include "export/reports.h"
#include "export/selection.h"
#include "export/svg_picture.h"
#include "files/file_output.h"
#include "files/printable.h"
#include "language/language.h"
#include "model/version.h"
#include "text/shared_strings.h"

namespace {

constexpr int STATUS_FILE_ERROR = 1;
constexpr int STATUS_BAD_ARGUMENTS = 2;
constexpr int STATUS_LINES_REFUSED = 3;

std::string report_of(const kontur::CalcRequest& request, const kontur::Calculation& calculation,
                      const kontur::ContourSet& contours, const kontur::CaseProfile* profile) {
    switch (request.format) {
        case kontur::OutputFormat::Csv:
            return kontur::csv_report(calculation, request.solution);
        case kontur::OutputFormat::Json:
            return kontur::json_report(calculation, contours, request.solution, profile);
        case kontur::OutputFormat::Text:
            break;
    }
    return kontur::text_report(calculation, request.solution);
}

// "kontur-calc: " and the message on standard error. The program writes
// through write_all alone, so that it starts without the stream library's
// set-up.
void complain(std::string_view message) {
    std::string line = "kontur-calc: ";
    line += message;
    line += '\n';
    (void)kontur::write_all(STDERR_FILENO, line);
}

// Standard output that cannot take the text (a full disk, a closed pipe) is a
// failed write, not a success.
int print(const std::string& text) {
    if (!kontur::write_all(STDOUT_FILENO, text)) {
        complain(kontur::tr("standard output cannot be written"));
        return STATUS_FILE_ERROR;
    }
    return 0;
}

// The files asked for, name and content, of the contours the choice left and
// the profile it asked for. Throws GcodeRefused before anything is written
// when the program cannot be cut.
std::vector<std::pair<std::string, std::string>> drawings_of(const kontur::CalcRequest& request,
                                                             const kontur::Calculation& calculation,
                                                             const kontur::ContourSet& contours,
                                                             const kontur::CaseProfile* profile) {
    std::vector<std::pair<std::string, std::string>> files;
    if (!request.gcode_file.empty() && !contours.empty())
        files.emplace_back(request.gcode_file,
                           kontur::chosen_gcode(calculation, request.solution, request.cut));
    if (!request.dxf_file.empty())
        files.emplace_back(
            request.dxf_file,
            kontur::dxf_drawing(
                calculation.input, contours, profile, request.cut.unit,
                request.dxf_polylines ? kontur::DxfPaths::Polylines : kontur::DxfPaths::Arcs));
    if (!request.svg_file.empty())
        files.emplace_back(request.svg_file, kontur::svg_picture(calculation.input, contours,
                                                                 profile, request.cut.unit));
    return files;
}

// Writes the files; false when one could not be written (the others are still written).
bool write_drawings(const std::vector<std::pair<std::string, std::string>>& files) {
    bool written = true;
    for (const auto& [file, content] : files) {
        try {
            kontur::write_file_whole(file, content);
        } catch (const kontur::FileWriteError& error) {
            complain(error.what());
            written = false;
        }
    }
    return written;
}

bool writes_drawings(const kontur::CalcRequest& request) {
    return !request.dxf_file.empty() || !request.svg_file.empty() || !request.gcode_file.empty();
}

// The batch of request.batch_file ("-": standard input) to standard output.
int run_batch(const kontur::CalcRequest& request) {
    const bool from_stdin = request.batch_file == "-";
    const int input =
        from_stdin ? STDIN_FILENO : open(request.batch_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        complain(kontur::fill(kontur::tr("%s: cannot be read (%s)"),
                              {kontur::printable(request.batch_file), std::strerror(errno)}));
        return STATUS_FILE_ERROR;
    }
    kontur::BatchSettings settings;
    settings.format = request.format;
    settings.choice = request.solution;
    settings.sector_angle_1 = request.input.sector_angle_1;
    settings.sector_angle_2 = request.input.sector_angle_2;
    settings.display_mode = request.display_mode;
    const kontur::BatchOutcome outcome =
        kontur::run_batch(input, STDOUT_FILENO, STDERR_FILENO, settings);
    if (!from_stdin)
        close(input);
    if (outcome.bad_header)
        return STATUS_BAD_ARGUMENTS;
    if (outcome.output_failed || outcome.input_failed)
        return STATUS_FILE_ERROR;
    return outcome.refused > 0 ? STATUS_LINES_REFUSED : 0;
}

}  // namespace

int main(int argc, char** argv) {
    kontur::use_environment_language();
    kontur::CalcRequest request;
    try {
        request = kontur::parse_calc_args(argc, argv);
    } catch (const kontur::CalcArgsError& error) {
        complain(error.what());
        return STATUS_BAD_ARGUMENTS;
    }
    if (request.show_help)
        return print(kontur::calc_usage());
    if (request.show_version)
        return print("kontur-calc " + std::string(kontur::program_version()) + "\n");
    if (!request.batch_file.empty())
        return run_batch(request);

    const kontur::Calculation calculation = kontur::calculate(request.input, request.display_mode);
    if (!kontur::choice_is_solved(calculation.results, request.solution)) {
        complain(kontur::unsolved_choice_text(request.solution));
        return STATUS_BAD_ARGUMENTS;
    }
    // The one place the choice is applied to the drawings: every writer gets
    // the contours it left.
    const kontur::ContourSet contours =
        kontur::chosen_contours(kontur::calculation_contours(calculation), request.solution);
    const std::optional<kontur::CaseProfile> chosen_profile =
        kontur::chosen_profile(calculation, contours, request.solution);
    if (chosen_profile && !chosen_profile->exists()) {
        complain(kontur::profile_refusal_text(calculation, request.solution, *chosen_profile));
        return STATUS_BAD_ARGUMENTS;
    }
    const kontur::CaseProfile* profile = chosen_profile ? &*chosen_profile : nullptr;
    std::vector<std::pair<std::string, std::string>> files;
    try {
        if (writes_drawings(request))
            files = drawings_of(request, calculation, contours, profile);
    } catch (const kontur::GcodeRefused& refused) {
        complain(refused.what());
        return STATUS_BAD_ARGUMENTS;
    }
    const bool drawings_written = write_drawings(files);
    const int printed = print(report_of(request, calculation, contours, profile));
    return drawings_written ? printed : STATUS_FILE_ERROR;
}
