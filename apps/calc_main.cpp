// kontur-calc: the calculation from the command line, its results as text,
// CSV or JSON on standard output, its contours as DXF and SVG files.
#include <cstdio>
#include <iostream>

#include "export/calc_args.h"
#include "export/calculation.h"
#include "export/file_output.h"
#include "export/reports.h"

namespace {

constexpr int STATUS_FILE_ERROR = 1;
constexpr int STATUS_BAD_ARGUMENTS = 2;

std::string report_of(const kontur::Calculation& calculation, kontur::OutputFormat format) {
    switch (format) {
        case kontur::OutputFormat::Csv:
            return kontur::csv_report(calculation);
        case kontur::OutputFormat::Json:
            return kontur::json_report(calculation);
        case kontur::OutputFormat::Text:
            break;
    }
    return kontur::text_report(calculation);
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
    return print(report_of(calculation, request.format));
}
