// The contours of a calculation as an SVG 1.1 drawing to scale: one user unit
// is one millimetre of the user's units, y upwards as in the DXF, every
// solution in the same coordinates on a layer of its own that Inkscape
// recognises, labelled with its case and solution number. Thin strokes in the
// entered colours, no background, nothing filled but the point names.
#pragma once

#include <string>

#include "contour/contour.h"
#include "contour/profile.h"
#include "export/length_unit.h"
#include "model/model.h"

namespace kontur {

// Width of every stroke, in millimetres.
inline constexpr double SVG_STROKE_WIDTH = 0.05;

// Each layer <g id="fallK-loesungS"> holds the group "-kontur" (the chain as
// one path), "-hilfslinien" (the auxiliary lines) and "-punkte" (the names of
// the points); an element whose entered colour is 0 is left out. Without any
// contour the drawing says that there is no solution.
// With a profile, a last layer <g id="fallK-profil"> holds its loop as one
// closed path in the group "-kontur". The width and height are in the unit
// (mm or in), one user unit of the drawing to one unit.
std::string svg_picture(const ContourInput& input, const ContourSet& contours,
                        const CaseProfile* profile = nullptr,
                        LengthUnit unit = LengthUnit::Millimetre);

}  // namespace kontur
