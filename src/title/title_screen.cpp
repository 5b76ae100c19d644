// Plain form of the title screen: graphics mode, the run's background colour,
// the title, and the wait for a key.
#include "title/title_screen.h"

namespace kontur {

void show_title_screen(Screen& screen, const GlyphFont&) {
    screen.set_graphics_mode(true);
    screen.clear_screen();
    screen.set_palette(0, 0, 0, 11);
    screen.set_text_colour(14);
    screen.locate(3, 27);
    screen.print_text("Konturberechnungsprogramm", true);
    screen.set_text_colour(11);
    screen.locate(28, 21);
    screen.print_text("Zum Weiterfahren eine Taste bet\x84tigen !", true);
    screen.flush_keyboard();
    while (screen.poll_key().empty()) {
    }
}

}  // namespace kontur
