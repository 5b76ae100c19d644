// Ctrl+S in the window: the calculation of the last result page shown is saved
// as DXF, SVG and JSON (what kontur-calc writes for the same values and display
// mode) and the screen as shown as PNG, into one folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/pages.h"
#include "app/program.h"
#include "calculation/calculation.h"
#include "export/gcode.h"
#include "model/model.h"
#include "platform/sdl/saved_calculation.h"
#include "screen/screen.h"

namespace kontur {

class WindowSave : public RunObserver {
  public:
    // cut: the machining options of the G-code a save in an enlarged view writes.
    WindowSave(std::string folder, const GcodeSettings& cut)
        : folder_(std::move(folder)), cut_(cut) {}

    // Remembers the calculation a result page shows, in its display mode.
    void results_shown(const ProgramState& state) override;
    // The title screen and the data entry show no result.
    void title_shown() override { page_standing_ = false; }
    void entry_at(int, const ContourInput&, int) override { page_standing_ = false; }

    // A calculation has been shown: before the first one there is nothing to save.
    bool has_calculation() const { return input_.has_value(); }
    // The display mode of the result page or enlargement that stands, which
    // Ctrl+S saves in; none on the other screens.
    std::optional<int> page_display_mode() const;

    // Saves the calculation and shown under the name of the present time, in
    // an enlarged view with the G-code of its solution and of its case's
    // profile; returns the window title that says where, or why not (and
    // why a program that cannot be cut is missing).
    std::string save(const Frame& shown) const;

  private:
    // The programs of the enlarged solution: name ends and contents, and
    // what is said of those that cannot be cut.
    std::vector<SavedExtra> enlarged_programs(const Calculation& calculation,
                                              std::string& missing) const;

    std::string folder_;
    GcodeSettings cut_;
    std::optional<EnlargedSolution> enlarged_;  // the enlarged view that stands, if one does
    std::optional<ContourInput> input_;  // as the data entry left it, sector angles in degrees
    float display_mode_ = 0;
    bool page_standing_ = false;
};

}  // namespace kontur
