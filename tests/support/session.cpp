/*
 * Drives the program from a text script of keys and reads the resulting pictures back for the
 * tests. A script is parsed into steps that feed a replay device; the screen sits on that device,
 * which is also handed the event stream. Whole sessions return their events and captures together,
 * while the pixel readers work on captured and live pictures alike.
 */
#include "support/session.h"

#include "text/cp437.h"

namespace kontur::testing {

namespace {

std::vector<ScriptStep> steps_of(const std::string& script) {
    std::istringstream in(script);
    return parse_script(in);
}

}  // namespace

// The header declares events, device and screen in this order because each is passed to the next
// one's constructor.
ScriptedScreen::ScriptedScreen(const std::string& script)
    : device(steps_of(script), "", events, ShotCopies::Kept), screen(device) {}

SessionResult run_session(const std::string& script) {
    ScriptedScreen s(script);
    SessionResult result;
    try {
        result.outcome = run_program(s.screen, {std::string(KONTUR_BUILD_DIR) + "/ALPHAW.WRT"});
    } catch (const ScriptFinished&) {
        // Only the end of the script is caught. The outcome then keeps its initial value, while
        // events and captures are still collected below.
        result.finished = true;
    }
    result.events = s.events.str();
    result.captures = s.device.captures();
    return result;
}

std::string row_text(const std::uint8_t* pixels, int row) {
    return read_text_row(pixels, row);
}

int cell_attribute(const std::uint8_t* pixels, int row, int column) {
    int attribute = -1;
    for (int y = (row - 1) * CELL_HEIGHT; y < row * CELL_HEIGHT; ++y)
        for (int x = (column - 1) * CELL_WIDTH; x < column * CELL_WIDTH; ++x) {
            const int value = pixels[y * SCREEN_WIDTH + x];
            if (value == 0)
                continue;
            // Blank pixels are skipped, so 0, 14, 14 gives 14, but 14 followed by 12 gives -1.
            if (attribute >= 0 && value != attribute)
                return -1;
            attribute = value;
        }
    return attribute;
}

bool cursor_at(Screen& screen, int row, int column) {
    screen.print_text("@");
    // A UTF-8 character may take several bytes; CP437 has one byte per cell, so column - 1 is the
    // right index.
    const std::string cells = utf8_to_cp437(read_text_row(screen.pixels(), row));
    return static_cast<int>(cells.size()) >= column && cells[column - 1] == '@';
}

const GlyphFont& built_font() {
    static const GlyphFont font = [] {
        GlyphFont f;
        load_glyph_font(f, std::string(KONTUR_BUILD_DIR) + "/ALPHAW.WRT");
        return f;
    }();
    return font;
}

std::string type_fields(const std::vector<std::string>& values) {
    std::string script;
    for (const std::string& v : values) {
        // An empty value becomes a bare Enter: {"5", ""} gives "type 5", "key Enter", "key Enter".
        if (!v.empty())
            script += "type " + v + "\n";
        script += "key Enter\n";
    }
    return script;
}

// The thirteen empty values near the end match the thirteen fields; with one fewer, the final E
// would reach a field.
std::string every_change_session() {
    return "key Space\n" + type_fields({"0", "0", "2", "10", "0", "2", "8"}) +
           "type 9x\nkey Backspace\nkey Backspace\ntype 400\nkey Enter\nkey Enter\n" +
           type_fields({"", "", "", "", "", ""}) +
           "key D\nkey W\nkey 1\nkey V\nkey Left\nkey x\nkey N\n" +
           type_fields({"", "", "", "", "", "", "", "", "", "", "", "", ""}) + "key E\n";
}

}  // namespace kontur::testing
