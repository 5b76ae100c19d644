// Start-up, the endless cycle of data entry, computation and display, and the
// key loop with N (new calculation) and E (end).
#pragma once

#include <string>
#include <vector>

#include "app/program_state.h"
#include "screen/screen.h"

namespace kontur {

struct RunOutcome {
    enum class Kind {
        Exit,         // the user ended the program with E
        Fault,        // the error trap ended it
        StartFailed,  // the font file could not be loaded
    };
    Kind kind = Kind::Exit;
    std::string message;
    int exit_status() const { return kind == Kind::Exit ? 0 : 1; }
};

// What a platform that shows more than the picture (the web page's key bar,
// downloads, link and the text of the values) learns of the run. Each call
// comes before the program waits for a key on what it describes.
class RunObserver {
  public:
    virtual ~RunObserver() = default;
    virtual void title_shown() {}
    // The data entry is about to edit field (0 to 12; ENTRY_FIELD_COUNT once
    // all are accepted). values holds every value as it stands, the sector
    // angles in degrees; its first entered_count fields hold entered values
    // (on the first visit the fields before this one, afterwards all).
    virtual void entry_at(int field, const ContourInput& values, int entered_count) {
        (void)field, (void)values, (void)entered_count;
    }
    // A result page, an enlargement or the no-solution screen stands.
    virtual void results_shown(const ProgramState& state) { (void)state; }
};

// How a run starts: the font files to try, and who hears of what the program shows.
struct RunStart {
    const std::vector<std::string>& font_candidates;
    RunObserver& observer;
};

// Runs the whole program on the screen with the font taken from the first
// usable of font_candidates (load_first_glyph_font), telling the observer what
// it shows. Exceptions other than ScreenFault (a device's end of input, a
// closed window) pass through.
RunOutcome run_program(Screen& screen, const RunStart& start);
RunOutcome run_program(Screen& screen, const std::vector<std::string>& font_candidates,
                       RunObserver& observer);
// The same without an observer.
RunOutcome run_program(Screen& screen, const std::vector<std::string>& font_candidates);

// run_calculation on the program's input, settings and results.
void run_calculation(ProgramState& state);

// Shows the result of the calculation: the first page or the no-solution screen.
void show_results(Screen& screen, ProgramState& state);

}  // namespace kontur
