/*
 * Turns a calculation into drawing, picture and report texts, finds a file name that no earlier
 * save has taken and writes all files in one call. free_save_stem joins the folder and a name made
 * from the time, and counts up while a file of that stem exists. save_calculation expects such a
 * stem, appends the endings to it and returns the paths once the writing is done.
 */
#include "platform/sdl/saved_calculation.h"

#include <sys/stat.h>

#include <array>
#include <filesystem>

#include "export/contours.h"
#include "export/dxf_drawing.h"
#include "export/reports.h"
#include "export/svg_picture.h"
#include "files/file_output.h"

namespace kontur {

namespace {

// A name taken also by a dangling link or a folder: lstat, not stat.
bool name_taken(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// The two G-code names are tested as well, though they are not in SAVED_EXTENSIONS, so that a new
// save does not share its stem with them.
bool stem_taken(const std::string& stem) {
    for (const char* extension : SAVED_EXTENSIONS)
        if (name_taken(stem + extension))
            return true;
    return name_taken(stem + SAVED_SOLUTION_GCODE) || name_taken(stem + SAVED_PROFILE_GCODE);
}

}  // namespace

CalculationFiles calculation_files(const Calculation& calculation, LengthUnit unit) {
    const ContourSet contours = calculation_contours(calculation);
    return {dxf_drawing(calculation.input, contours, nullptr, unit),
            svg_picture(calculation.input, contours, nullptr, unit),
            json_report(calculation, contours)};
}

std::string save_name(const std::tm& local_time) {
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "kontur-%Y%m%d-%H%M%S", &local_time);
    return text.data();
}

std::string free_save_stem(const std::string& folder, const std::tm& local_time) {
    const std::string base = (std::filesystem::path(folder) / save_name(local_time)).string();
    std::string stem = base;
    // A second save within the same second gets "-2", the next "-3"; the bare name counts as the
    // first.
    for (int number = 2; stem_taken(stem); ++number)
        stem = base + "-" + std::to_string(number);
    return stem;
}

std::vector<std::string> save_calculation(const Calculation& calculation,
                                          const std::string& screen_png, const std::string& stem,
                                          const std::vector<SavedExtra>& extras, LengthUnit unit) {
    CalculationFiles files = calculation_files(calculation, unit);
    // The order must be that of SAVED_EXTENSIONS, because the loop below pairs text and ending by
    // index.
    const std::string contents[] = {std::move(files.dxf), std::move(files.svg),
                                    std::move(files.json), screen_png};
    std::vector<FileToWrite> files_to_write;
    for (std::size_t i = 0; i < std::size(SAVED_EXTENSIONS); ++i)
        files_to_write.push_back({stem + SAVED_EXTENSIONS[i], contents[i]});
    for (const SavedExtra& extra : extras)
        files_to_write.push_back({stem + extra.suffix, extra.content});
    write_files_together(files_to_write);
    std::vector<std::string> written;
    for (const FileToWrite& file : files_to_write)
        written.push_back(file.path);
    return written;
}

}  // namespace kontur
