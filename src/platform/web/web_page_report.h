// What the page shows around the picture, from what the program tells its
// observer: the keys of the key bar, the values in the address (the link
// and what a reload keeps), the values panel as text for screen readers, and
// the downloads of the current calculation made by the exporters.
#pragma once

#include <string>

#include "app/program.h"
#include "platform/web/spoken_texts.h"
#include "platform/web/web_device.h"

namespace kontur {

// What the page can ask to download, in the order of its download bar.
// The two G-code programs are offered in an enlarged view only.
enum class PageDownload : int {
    Dxf = 0,
    Svg = 1,
    Json = 2,
    Csv = 3,
    GcodeSolution = 4,
    GcodeProfile = 5
};

// The text of a download of calculation: the same as kontur-calc writes (the
// G-code programs with the default machining options).
std::string download_text(PageDownload download, const ProgramState& state);

class WebPageReport : public RunObserver, public PageRequests {
  public:
    void title_shown() override;
    void entry_at(int field, const ContourInput& values, int entered_count) override;
    void results_shown(const ProgramState& state) override;
    // A download of the calculation shown; nothing while none is shown.
    void serve(int request) override;

  private:
    const ProgramState* shown_ = nullptr;  // the run's state while a calculation is shown
    ShownResults results_;                 // what the results page showed last
    int entry_field_ = -1;                 // the field the entry stood at last
};

}  // namespace kontur
