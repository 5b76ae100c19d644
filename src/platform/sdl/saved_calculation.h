// A calculation saved as files, as the window's Ctrl+S saves it: the DXF
// drawing, the SVG picture and the JSON report that kontur-calc writes for the
// same values, and the screen as shown as a PNG image, under one name that
// holds the date and time. The web page's downloads take the same files.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "calculation/calculation.h"
#include "export/length_unit.h"

namespace kontur {

// What kontur-calc writes for the calculation with --dxf, --svg and --format json.
struct CalculationFiles {
    std::string dxf, svg, json;
};
// unit: the unit the drawings name.
CalculationFiles calculation_files(const Calculation& calculation,
                                   LengthUnit unit = LengthUnit::Millimetre);

// The extensions of a save, in the order it writes them.
inline constexpr const char* SAVED_EXTENSIONS[] = {".dxf", ".svg", ".json", ".png"};
// What a save in an enlarged view adds to the name of its two G-code
// programs: the solution shown and its case's closed profile.
inline constexpr const char* SAVED_SOLUTION_GCODE = "-loesung.ngc";
inline constexpr const char* SAVED_PROFILE_GCODE = "-profil.ngc";

// A further file of a save: the end of its name after the stem, and its content.
struct SavedExtra {
    std::string suffix;
    std::string content;
};

// "kontur-YYYYMMDD-HHMMSS" of a local time.
std::string save_name(const std::tm& local_time);

// Where a save into folder at local_time writes: folder/save_name(local_time),
// with "-2", "-3", ... added while a file of that name with one of the
// extensions already exists, so that a save never replaces an earlier one.
std::string free_save_stem(const std::string& folder, const std::tm& local_time);

// Writes stem + each extension: the calculation's files and screen_png (the
// screen as shown, made by the platform), then stem + each extra's suffix, all
// or none: returns the paths written; throws FileWriteError naming the file
// that cannot be written, and then none of them is left.
std::vector<std::string> save_calculation(const Calculation& calculation,
                                          const std::string& screen_png, const std::string& stem,
                                          const std::vector<SavedExtra>& extras = {},
                                          LengthUnit unit = LengthUnit::Millimetre);

}  // namespace kontur
