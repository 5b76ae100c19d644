// The SVG drawing's colours are the ones entered, as the window's save passes
// them: the strokes take them, and an element of colour 0 is left out.
#include "export/svg_picture.h"

#include <gtest/gtest.h>

#include "calculation/calculation.h"
#include "export/contours.h"
#include "support/example_input.h"

namespace kontur {
namespace {

// Each search resumes one character after the last match, so overlapping matches count too: "aa"
// occurs twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(SvgPicture, StrokesTakeTheEnteredColoursAndColourZeroIsLeftOut) {
    struct Colours {
        float contour, aux_lines;
        const char* contour_stroke;  // nullptr: no contour group
        const char* aux_stroke;
    };
    const Colours cases[] = {
        {LIGHT_GREEN, BLUE, "#55ff55", "#0000aa"},
        {YELLOW, 0, "#ffff55", nullptr},
        {0, LIGHT_RED, nullptr, "#ff5555"},
    };
    for (const Colours& c : cases) {
        SCOPED_TRACE(std::to_string(c.contour) + " " + std::to_string(c.aux_lines));
        ContourInput in = testing::four_case_input();
        in.contour_colour = c.contour;
        in.aux_line_colour = c.aux_lines;
        const ContourSet contours = calculation_contours(calculate(in, 0));
        const std::string svg = svg_picture(in, contours);
        const std::size_t layers = static_cast<std::size_t>(contours.count);
        EXPECT_EQ(count_of(svg, "inkscape:groupmode=\"layer\""), layers);
        // With a nullptr stroke the search is for an empty stroke attribute, which must not occur
        // either: colour 0 drops the group instead of leaving its colour blank.
        EXPECT_EQ(count_of(svg, "-kontur\" fill=\"none\" stroke=\"" +
                                    std::string(c.contour_stroke ? c.contour_stroke : "") + "\""),
                  c.contour_stroke ? layers : 0);
        // Counting the elements themselves also catches a path written outside the expected group.
        EXPECT_EQ(count_of(svg, "<path "), c.contour_stroke ? layers : 0);
        EXPECT_EQ(count_of(svg, "-hilfslinien\" fill=\"none\" stroke=\"" +
                                    std::string(c.aux_stroke ? c.aux_stroke : "") + "\""),
                  c.aux_stroke ? layers : 0);
        // Each layer has six auxiliary lines, so four layers make 24.
        EXPECT_EQ(count_of(svg, "<line "), c.aux_stroke ? 6 * layers : 0);
        EXPECT_EQ(count_of(svg, "<rect"), 0u);
    }
}

}  // namespace
}  // namespace kontur
