/*
 * Keeps what the last result page was calculated from and, when asked, calculates it again and
 * writes it to files. results_shown() stores the input, display mode and enlarged solution, and
 * save() works from these members alone plus the frame it is given. Leaving the result page clears
 * only page_standing_, which decides the window title, so the stored calculation can still be
 * saved afterwards. File and PNG errors come back as title text instead of exceptions.
 */
#include "platform/sdl/window_save.h"

#include <ctime>
#include <filesystem>

#include "calculation/calculation.h"
#include "export/chosen_gcode.h"
#include "files/file_output.h"
#include "files/printable.h"
#include "language/language.h"
#include "platform/sdl/saved_calculation.h"
#include "png/png_image.h"

namespace kontur {

namespace {

// Every title of a save begins with the program's name.
constexpr const char* TITLE_LEAD = "Kontur \u2013 ";

}  // namespace

void WindowSave::results_shown(const ProgramState& state) {
    input_ = state.input;
    display_mode_ = state.display.display_mode;
    enlarged_ = enlarged_solution(state);
    // The no-solution screen draws nothing that a display mode changes.
    page_standing_ = state.results.solved_case_count > 0;
}

std::optional<int> WindowSave::page_display_mode() const {
    if (!page_standing_)
        return std::nullopt;
    return static_cast<int>(display_mode_);
}

std::vector<SavedExtra> WindowSave::enlarged_programs(const Calculation& calculation,
                                                      std::string& missing) const {
    std::vector<SavedExtra> programs;
    if (!enlarged_)
        return programs;
    // case_index counts from 0, case numbers from 1: index 0 asks for case 1.
    const int case_number = enlarged_->case_index + 1;
    const struct {
        SolutionChoice choice;
        const char* suffix;
    } wanted[] = {{{case_number, enlarged_->solution_number}, SAVED_SOLUTION_GCODE},
                  {{case_number, 0, true}, SAVED_PROFILE_GCODE}};
    for (const auto& [choice, suffix] : wanted) {
        try {
            programs.push_back({suffix, chosen_gcode(calculation, choice, cut_)});
        } catch (const GcodeRefused& refused) {
            // A refusal skips only its own program. The text begins with "; " because save()
            // appends it to the finished title.
            missing += fill(tr("; without %s: %s"), {suffix, refused.what()});
        }
    }
    return programs;
}

std::string WindowSave::save(const Frame& shown) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::error_code unknown;
    std::filesystem::path folder = std::filesystem::absolute(folder_, unknown);
    if (unknown)
        folder = folder_;  // the title then names it as given
    folder = folder.lexically_normal();
    try {
        const std::string stem = free_save_stem(folder.string(), local);
        // input_ must hold a value here, so callers check has_calculation() first.
        const Calculation calculation = calculate(*input_, display_mode_);
        std::string missing;
        const std::vector<SavedExtra> programs = enlarged_programs(calculation, missing);
        // The PNG is encoded before save_calculation() runs, so a PngError comes before any file
        // is written.
        save_calculation(calculation, frame_png(shown), stem, programs, cut_.unit);
        std::string title = std::string(TITLE_LEAD) + fill(tr("saved: %s"), {printable(stem)});
        // The first extension directly follows the stem, the others a comma: "stem.dxf, .svg,
        // .json, .png".
        for (const char* extension : SAVED_EXTENSIONS)
            title += (extension == SAVED_EXTENSIONS[0] ? "" : ", ") + std::string(extension);
        for (const SavedExtra& program : programs)
            title += ", " + program.suffix;
        return title + missing;
    } catch (const FileWriteError& error) {
        return std::string(TITLE_LEAD) + fill(tr("not saved: %s"), {error.what()});
    } catch (const PngError& error) {
        return std::string(TITLE_LEAD) + fill(tr("not saved: %s"), {error.what()});
    }
}

}  // namespace kontur
