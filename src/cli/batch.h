// Many calculations in one run: kontur-calc --batch reads one calculation
// per line of CSV (x1,y1,r1,x2,y2,r2,r3 and optionally a1,a2 and mode, or
// the columns a header line names), checks every value as a single
// calculation does, and writes each computed line's results as soon as it is
// read: CSV rows with the line number in front, one line of JSON per input
// line, or the text report under its line number. Nothing of a line is kept
// once it is written, so the memory used does not grow with the input.
#pragma once

#include <cstdint>

#include "cli/calc_args.h"
#include "export/selection.h"
#include "model/model.h"

namespace kontur {

struct BatchSettings {
    OutputFormat format = OutputFormat::Text;
    SolutionChoice choice;
    // What a line without the columns a1, a2 or mode, or with them empty, takes.
    float sector_angle_1 = 60, sector_angle_2 = 60;
    float display_mode = 0;
};

struct BatchOutcome {
    std::int64_t computed = 0;   // lines written
    std::int64_t refused = 0;    // lines refused, each with a message
    bool bad_header = false;     // the header names an unknown or repeated column
    bool input_failed = false;   // the input could not be read to its end
    bool output_failed = false;  // the output could not take what was written
};

// The header of the CSV output.
inline constexpr const char* BATCH_CSV_HEADER = "line,case,solution,point,x,y,page,name";

// Runs the batch from input_fd to output_fd; messages ("kontur-calc: Zeile
// N: ...") go to error_fd. Stops at the first failure to read or write, or at
// a bad header.
BatchOutcome run_batch(int input_fd, int output_fd, int error_fd, const BatchSettings& settings);

}  // namespace kontur
