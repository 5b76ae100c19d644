// JSON written member by member: the same bytes as the JSON library's own
// dump of the same document, indented and on one line.
#include "export/json_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "calculation/calculation.h"
#include "export/contours.h"
#include "export/reports.h"
#include "support/example_input.h"

namespace kontur {
namespace {

TEST(JsonWriter, EscapesTextAndWritesEmptyContainersAndOddNumbers) {
    for (const JsonLayout layout : {JsonLayout::Indented, JsonLayout::OneLine}) {
        std::string out;
        JsonWriter json(out, layout);
        json.begin_object();
        json.key("text \"q\"");
        json.value("a\\b\n\t\x01\x1f \xC3\xBC");
        json.key("empty");
        json.begin_array();
        json.end_array();
        json.key("none");
        json.begin_object();
        json.end_object();
        json.key("numbers");
        json.begin_array();
        // Infinity is the ninth number, index 8 below. JSON has no notation for it, so null has to
        // be written.
        for (const double number : {0.0, -0.0, 1.0, 0.1, 1e-7, 1e21, 123456789012345680.0,
                                    -2.5e-300, std::numeric_limits<double>::infinity()})
            json.value(number);
        json.value(-17);
        json.value(true);
        json.end_array();
        json.end_object();
        // ordered_json keeps the members in the order of the text, while the library's plain json
        // type sorts them by key and would dump other bytes. Text that is not valid JSON throws
        // here and so fails the test.
        const auto parsed = nlohmann::ordered_json::parse(out);
        // 2 is the indentation in spaces, and -1 is the library's setting for compact output on
        // one line.
        EXPECT_EQ(out, parsed.dump(layout == JsonLayout::Indented ? 2 : -1));
        EXPECT_EQ(parsed["text \"q\""], "a\\b\n\t\x01\x1f \xC3\xBC");
        EXPECT_TRUE(parsed["numbers"][8].is_null());
    }
}

// The reports' JSON, one calculation indented and a batch line, is what the
// library would write for the same document.
TEST(JsonWriter, ReportsAreTheLibrarysBytes) {
    ContourInput thin{-900.216f, -917.561f, 624.338f, -547.973f, 637.055f, 972.241f, 967.253f};
    ContourInput whole_turns = testing::four_case_input();
    whole_turns.sector_angle_1 = 360;
    whole_turns.sector_angle_2 = 0;
    ContourInput unsolved = testing::four_case_input();
    unsolved.r3 = 2;
    for (const ContourInput& input : {testing::four_case_input(), thin, whole_turns, unsolved}) {
        // Each of the four inputs is calculated in both modes, which gives eight documents to
        // compare.
        for (const float mode : {0.0f, 1.0f}) {
            const Calculation calculation = calculate(input, mode);
            const ContourSet contours = calculation_contours(calculation);
            const std::string report = json_report(calculation, contours);
            // Parsing skips the newline at the end of the report, so it is added to the dump again
            // for the comparison.
            const auto parsed = nlohmann::ordered_json::parse(report);
            EXPECT_EQ(report, parsed.dump(2) + "\n");
            // append_json_line adds to the string it is given, so each round starts with an empty
            // one.
            std::string line;
            append_json_line(line, calculation, contours);
            // parsed was read from the indented report, so this also proves that the batch line
            // has the same members, values and order.
            EXPECT_EQ(line, parsed.dump() + "\n");
        }
    }
}

}  // namespace
}  // namespace kontur
