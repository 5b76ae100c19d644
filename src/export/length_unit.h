// The unit the entered numbers are in, which every drawing and program names
// (a DXF's $INSUNITS, an SVG's width, G21 or G20); no number is converted.
#pragma once

namespace kontur {

enum class LengthUnit { Millimetre, Inch };

}  // namespace kontur
