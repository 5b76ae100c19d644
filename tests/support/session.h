// Test support: runs the whole program, or parts of it, against a script of
// keys through the replay device, and reads the screen back.
#pragma once

#include <sstream>
#include <string>

#include "app/program.h"
#include "platform/script/script_device.h"

namespace kontur::testing {

// A screen on a replay device. Script text uses the replay tool's steps
// ("type 12", "key Enter", "ahead xy", "shot name"), one per line.
struct ScriptedScreen {
    explicit ScriptedScreen(const std::string& script);
    std::ostringstream events;
    ScriptDevice device;
    Screen screen;
};

struct SessionResult {
    std::string events;  // one line per event, as the replay tool prints them
    RunOutcome outcome;
    bool finished = false;  // the script ran out while the program waited
    std::map<std::string, Capture> captures;
};

// Runs the whole program with the built ALPHAW.WRT.
SessionResult run_session(const std::string& script);

// Text of row (1..30) of a captured or live picture, 80 characters, UTF-8.
std::string row_text(const std::uint8_t* pixels, int row);

// The attribute a cell (1..30, 1..80) shows its character in: -1 for a blank
// cell or one whose pixels hold more than one attribute.
int cell_attribute(const std::uint8_t* pixels, int row, int column);

// Whether the text cursor stands at (row, column): a marker written there
// shows, so the cell is overwritten.
bool cursor_at(Screen& screen, int row, int column);

// Loads the ALPHAW.WRT of the build folder.
const GlyphFont& built_font();

// Lines of keys that type the thirteen fields: each value followed by Enter.
std::string type_fields(const std::vector<std::string>& values);

// A whole session through every kind of change to the picture: typing with
// Backspace, a refused entry, pages, both display modes, an enlargement, a
// refused key, a new calculation with every value kept, the end.
std::string every_change_session();

}  // namespace kontur::testing
