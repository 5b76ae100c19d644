// Ctrl+S in the window: the calculation of the last result page shown is saved
// as DXF, SVG and JSON (what kontur-calc writes for the same values and display
// mode) and the screen as shown as PNG, into one folder.
#pragma once

#include <optional>
#include <string>

#include "app/program.h"
#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

class WindowSave : public RunObserver {
  public:
    explicit WindowSave(std::string folder) : folder_(std::move(folder)) {}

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

    // Saves the calculation and shown under the name of the present time;
    // returns the window title that says where, or why not.
    std::string save(const Frame& shown) const;

  private:
    std::string folder_;
    std::optional<ContourInput> input_;  // as the data entry left it, sector angles in degrees
    float display_mode_ = 0;
    bool page_standing_ = false;
};

}  // namespace kontur
