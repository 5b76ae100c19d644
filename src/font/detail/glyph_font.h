// The decoding of the glyph table, apart from the module's interface so that
// tests can fill a table of their own.
#pragma once

#include "font/glyph_font.h"

namespace kontur {

// Decodes every slot of the table into images, once, so that drawing a glyph
// copies bytes instead of picking bits. load_glyph_font does it; whoever
// writes the table otherwise must call it afterwards.
void decode_glyph_images(GlyphFont& font);

}  // namespace kontur
