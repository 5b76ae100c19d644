// kontur-calc: the calculation from the command line (or a batch of them),
// its results as text, CSV or JSON on standard output, its contours as DXF,
// SVG and G-code files.
#include <cstdio>
#include <iostream>

#include "calculation/calculation.h"
#include "export/calc_args.h"
#include "export/contours.h"
#include "export/dxf_drawing.h"
#include "export/file_output.h"
#include "export/gcode.h"
#include "export/reports.h"
#include "export/selection.h"
#include "export/svg_picture.h"
#include "text/shared_strings.h"

namespace {

constexpr int STATUS_FILE_ERROR = 1;
constexpr int STATUS_BAD_ARGUMENTS = 2;

std::string report_of(const kontur::CalcRequest& request, const kontur::Calculation& calculation,
                      const kontur::ContourSet& contours) {
    switch (request.format) {
        case kontur::OutputFormat::Csv:
            return kontur::csv_report(calculation, request.solution);
        case kontur::OutputFormat::Json:
            return kontur::json_report(calculation, contours, request.solution);
        case kontur::OutputFormat::Text:
            break;
    }
    return kontur::text_report(calculation, request.solution);
}

// Standard output that cannot take the text (a full disk, a closed pipe) is a
// failed write, not a success.
int print(const std::string& text) {
    std::cout << text << std::flush;
    if (!std::cout) {
        std::cerr << "kontur-calc: Standardausgabe kann nicht geschrieben werden\n";
        return STATUS_FILE_ERROR;
    }
    return 0;
}

// Writes the drawings asked for, of the contours the choice left; false when
// one could not be written (the others are still written).
bool write_drawings(const kontur::CalcRequest& request, const kontur::Calculation& calculation,
                    const kontur::ContourSet& contours) {
    bool written = true;
    const auto write = [&written](const std::string& file, const std::string& content) {
        try {
            kontur::write_file_whole(file, content);
        } catch (const kontur::FileWriteError& error) {
            std::cerr << "kontur-calc: " << error.what() << '\n';
            written = false;
        }
    };
    if (!request.dxf_file.empty())
        write(request.dxf_file, kontur::dxf_drawing(calculation.input, contours));
    if (!request.svg_file.empty())
        write(request.svg_file, kontur::svg_picture(calculation.input, contours));
    // The choice leaves one solution, whose contour the program cuts.
    if (!request.gcode_file.empty() && !contours.empty())
        write(request.gcode_file,
              kontur::gcode_program(calculation.input, calculation.display.display_mode,
                                    *contours.begin(), request.cut));
    return written;
}

bool writes_drawings(const kontur::CalcRequest& request) {
    return !request.dxf_file.empty() || !request.svg_file.empty() || !request.gcode_file.empty();
}

}  // namespace

int main(int argc, char** argv) {
    kontur::CalcRequest request;
    try {
        request = kontur::parse_calc_args(argc, argv);
    } catch (const kontur::CalcArgsError& error) {
        std::cerr << "kontur-calc: " << error.what() << '\n';
        return STATUS_BAD_ARGUMENTS;
    }
    if (request.show_help)
        return print(kontur::calc_usage());
    if (request.show_version)
        return print(std::string("kontur-calc ") + KONTUR_VERSION + "\n");

    const kontur::Calculation calculation = kontur::calculate(request.input, request.display_mode);
    if (!kontur::choice_is_solved(calculation.results, request.solution)) {
        const int case_number = request.solution.case_number;
        std::cerr << "kontur-calc: --solution " << case_number << '.'
                  << request.solution.solution_number << ": Fall " << case_number << " ("
                  << kontur::case_caption_utf8(case_number - 1) << ") hat keine L\xC3\xB6sung\n";
        return STATUS_BAD_ARGUMENTS;
    }
    // The one place the choice is applied to the drawings: every writer gets
    // the contours it left.
    const kontur::ContourSet contours =
        kontur::chosen_contours(kontur::calculation_contours(calculation), request.solution);
    const bool drawings_written =
        writes_drawings(request) ? write_drawings(request, calculation, contours) : true;
    const int printed = print(report_of(request, calculation, contours));
    return drawings_written ? printed : STATUS_FILE_ERROR;
}
