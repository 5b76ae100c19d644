// The SVG drawing's colours are the ones entered, as the window's save passes
// them, as they show on white paper: the strokes take them, and an element
// of colour 0 is left out.
#include "export/svg_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "calculation/calculation.h"
#include "export/contours.h"
#include "palette/run_palette.h"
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
        {LIGHT_GREEN, BLUE, "#00aa00", "#0000aa"},
        {YELLOW, 0, "#aa5500", nullptr},
        {0, LIGHT_RED, nullptr, "#ff5555"},
        {WHITE, LIGHT_CYAN, "#000000", "#008282"},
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
        EXPECT_EQ(count_of(svg, "-kontur\" fill=\"none\" stroke=\"" +
                                    std::string(c.contour_stroke ? c.contour_stroke : "") + "\""),
                  c.contour_stroke ? layers : 0);
        EXPECT_EQ(count_of(svg, "<path "), c.contour_stroke ? layers : 0);
        EXPECT_EQ(count_of(svg, "-hilfslinien\" fill=\"none\" stroke=\"" +
                                    std::string(c.aux_stroke ? c.aux_stroke : "") + "\""),
                  c.aux_stroke ? layers : 0);
        EXPECT_EQ(count_of(svg, "<line "), c.aux_stroke ? 6 * layers : 0);
        EXPECT_EQ(count_of(svg, "<rect"), 0u);
    }
}

// The contrast of an sRGB colour "#rrggbb" against white, as WCAG measures it.
double contrast_to_white(const std::string& hex) {
    unsigned channel[3];
    EXPECT_EQ(std::sscanf(hex.c_str(), "#%2x%2x%2x", &channel[0], &channel[1], &channel[2]), 3)
        << hex;
    const double weight[3] = {0.2126, 0.7152, 0.0722};
    double luminance = 0;
    for (int i = 0; i < 3; ++i) {
        const double c = channel[i] / 255.0;
        luminance += weight[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return 1.05 / (luminance + 0.05);
}

std::string hex_of(PaletteEntry e) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel_to_8bit(e.red),
                  channel_to_8bit(e.green), channel_to_8bit(e.blue));
    return text;
}

// Whatever colours are entered, every stroke and every text fill of the
// drawing stands out from a white page by 3:1; a colour that does so on the
// result pages already is kept as the pages show it.
TEST(SvgPicture, EveryColourShowsOnWhitePaper) {
    const Palette run = run_palette();
    for (int colour = 1; colour < ATTRIBUTE_COUNT; ++colour) {
        SCOPED_TRACE("colour " + std::to_string(colour));
        ContourInput in = testing::four_case_input();
        in.contour_colour = static_cast<float>(colour);
        in.aux_line_colour = static_cast<float>(colour);
        const std::string svg = svg_picture(in, calculation_contours(calculate(in, 0)));
        int colours = 0;
        for (const std::string attribute : {"stroke=\"#", "fill=\"#"})
            for (std::size_t at = svg.find(attribute); at != std::string::npos;
                 at = svg.find(attribute, at + 1), ++colours)
                EXPECT_GE(contrast_to_white(svg.substr(at + attribute.size() - 1, 7)), 3.0)
                    << svg.substr(at, attribute.size() + 7);
        EXPECT_GT(colours, 0);
        const std::string entered = hex_of(run[static_cast<std::size_t>(colour)]);
        if (contrast_to_white(entered) >= 3) {
            EXPECT_NE(svg.find("stroke=\"" + entered + "\""), std::string::npos);
        }
    }
    // With no solution the page's text shows too.
    ContourInput none = testing::four_case_input();
    none.r3 = 0.001f;
    const std::string svg = svg_picture(none, calculation_contours(calculate(none, 0)));
    ASSERT_NE(svg.find("fill=\"#"), std::string::npos);
    EXPECT_GE(contrast_to_white(svg.substr(svg.find("fill=\"#") + 6, 7)), 3.0);
}

}  // namespace
}  // namespace kontur
