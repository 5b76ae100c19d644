// The contours of a calculation as an ASCII DXF drawing in the AutoCAD 2000
// format (AC1015), with handles and complete tables, in millimetres, in the
// user's own coordinates: a CAD program shows y upwards, so its picture is
// the screen's mirrored top to bottom.
#pragma once

#include <string>

#include "contour/contour.h"
#include "contour/profile.h"
#include "export/length_unit.h"
#include "model/model.h"

namespace kontur {

// The DXF colour number (1..9) nearest to an attribute's VGA colour.
int dxf_colour_of(int attribute);

// Per contour the layers FALLk_LOESUNGs (its arcs, in the order of travel, a
// whole turn as two arcs: one path for CAM), FALLk_LOESUNGs_HILFSLINIEN (the
// six auxiliary lines) and FALLk_LOESUNGs_PUNKTE (the names of the touching
// points and of the third centre), and GEGEBEN (the names of M1 and M2). The
// names are TEXT of one height; nothing is written that a CAM program would
// take for a hole or a cut beyond the contour. An element whose colour is 0
// is left out, as on the screen.
// With a profile, the layer FALLk_PROFIL holds its arcs, in the order of
// travel, and nothing else. The header names the unit ($INSUNITS and
// $MEASUREMENT).
// With Polylines, each contour's chain (and the profile) is instead one
// LWPOLYLINE on its layer, whose vertices and bulges are exactly its arcs,
// closed for the profile; the auxiliary lines stay LINEs.
enum class DxfPaths { Arcs, Polylines };
std::string dxf_drawing(const ContourInput& input, const ContourSet& contours,
                        const CaseProfile* profile = nullptr,
                        LengthUnit unit = LengthUnit::Millimetre, DxfPaths paths = DxfPaths::Arcs);

}  // namespace kontur
