// The point names of one solution view: S-labels beside the tangency points
// and M-labels beside the centres, each put where it covers as little of the
// drawing (and of the labels before it) as possible.
#pragma once

#include <array>
#include <optional>

#include "arcs/point_names.h"
#include "drawing/solution_view.h"
#include "font/glyph_font.h"
#include "model/model.h"
#include "screen/screen.h"

namespace kontur {

// A label is two glyphs, taken as a box 11 x 5 pixels with its centre 5 right
// of and 2 below the top-left corner.
inline constexpr int LABEL_WIDTH = 11;
inline constexpr int LABEL_HEIGHT = 5;
inline constexpr int LABEL_CENTRE_X = LABEL_WIDTH / 2;
inline constexpr int LABEL_CENTRE_Y = LABEL_HEIGHT / 2;

// One label of a view: its text, the point it names (drawing units), the
// radius of that point's protection circle, and the top-left pixel where it
// was written (none before writing, or when no spot lies inside the window).
struct PointLabel {
    const char* text = "";
    PlanePoint point;
    float guard_radius = 0;
    std::optional<PlanePoint> corner;
};

// The labels of one view in writing order: T1, T2 (when the point guards are
// drawn), M1, M2, C (when the centre guards are drawn).
struct PointLabels {
    std::array<PointLabel, 5> items;
    int count = 0;
};
PointLabels point_labels(const CaseSolution& solution, const ContourInput& input,
                         const DisplaySettings& display, const PointNames& names);

// Writes the labels in order, each where it covers least of what the screen
// shows, and records where each went.
void write_point_labels(Screen& screen, const GlyphFont& font, const PixelRect& window,
                        const Fit& fit, float margin, PointLabels& labels);

}  // namespace kontur
