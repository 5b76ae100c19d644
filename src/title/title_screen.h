// The opening screen: title, description, example figures, credit box; waits
// for any key.
#pragma once

#include "font/glyph_font.h"
#include "screen/screen.h"

namespace kontur {

void show_title_screen(Screen& screen, const GlyphFont& font);

}  // namespace kontur
