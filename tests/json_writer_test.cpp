// JSON written member by member: the same layout as the JSON library's own
// dump of the same document, indented and on one line, and numbers in their
// shortest texts.
#include "export/json_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "calculation/calculation.h"
#include "export/contours.h"
#include "export/reports.h"
#include "support/example_input.h"
#include "support/json_text.h"

namespace kontur {
namespace {

TEST(JsonWriter, EscapesTextAndWritesEmptyContainersAndOddNumbers) {
    for (const JsonLayout layout : {JsonLayout::Indented, JsonLayout::OneLine}) {
        std::string out;
        JsonWriter json(out, layout);
        json.begin_object();
        json.key_text("text \"q\"");
        json.value("a\\b\n\t\x01\x1f \xC3\xBC");
        json.key<"empty">();
        json.begin_array();
        json.end_array();
        json.key<"none">();
        json.begin_object();
        json.end_object();
        json.key<"numbers">();
        json.begin_array();
        for (const double number : {0.0, -0.0, 1.0, 0.1, 1e-7, 1e21, 123456789012345680.0,
                                    -2.5e-300, std::numeric_limits<double>::infinity()})
            json.value(number);
        json.value(-17);
        json.value(true);
        json.end_array();
        json.end_object();
        json.finish();
        const auto parsed = nlohmann::ordered_json::parse(out);
        EXPECT_EQ(out, parsed.dump(layout == JsonLayout::Indented ? 2 : -1));
        EXPECT_EQ(parsed["text \"q\""], "a\\b\n\t\x01\x1f \xC3\xBC");
        EXPECT_TRUE(parsed["numbers"][8].is_null());
    }
}

std::string json_of(auto number) {
    std::string out;
    JsonWriter(out, JsonLayout::OneLine).value(number);
    return out;
}

// Plain from 0.0001 to below 1e15, a whole number with ".0", otherwise an
// exponent of at least two digits; a double's fewest digits that read back,
// the closer and then the even last digit where two are as short; a float's
// digits as its shortest text has them.
TEST(JsonWriter, WritesNumbersInTheirShortestText) {
    const std::pair<double, const char*> doubles[] = {
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {0.000123456, "0.000123456"},
        {999999999999999.0, "999999999999999.0"},
        {1e15, "1e+15"},
        {1.5e300, "1.5e+300"},
        {-5e-324, "-5e-324"},
        {305.40304456594413, "305.4030445659441"},
        {524.54815673828125, "524.5481567382812"},  // the exact half between two
        {0.1 + 0.2, "0.30000000000000004"},
        {59.99999999999999, "59.99999999999999"},
        {-1e100, "-1e+100"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    for (const auto& [number, text] : doubles)
        EXPECT_EQ(json_of(number), text) << number;
    const std::pair<float, const char*> floats[] = {
        {0.1f, "0.1"},
        {-0.0f, "-0.0"},
        {999.999f, "999.999"},
        {16777216.0f, "16777216.0"},
        {67108896.0f, "67108896.0"},  // written out in full, not as 6.71089e+07
        {1e14f, "100000000000000.0"},
        {1e15f, "1e+15"},
        {1.1755511e-38f, "1.1755511e-38"},
        {0.05235988f, "0.05235988"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    for (const auto& [number, text] : floats)
        EXPECT_EQ(json_of(number), text) << number;
}

// The reports' JSON, one calculation indented and a batch line, is laid out
// as the library would write the same document, with the same numbers.
TEST(JsonWriter, ReportsAreTheLibrarysLayout) {
    ContourInput thin{-900.216f, -917.561f, 624.338f, -547.973f, 637.055f, 972.241f, 967.253f};
    ContourInput whole_turns = testing::four_case_input();
    whole_turns.sector_angle_1 = 360;
    whole_turns.sector_angle_2 = 0;
    ContourInput unsolved = testing::four_case_input();
    unsolved.r3 = 2;
    for (const ContourInput& input : {testing::four_case_input(), thin, whole_turns, unsolved}) {
        for (const float mode : {0.0f, 1.0f}) {
            const Calculation calculation = calculate(input, mode);
            const ContourSet contours = calculation_contours(calculation);
            const std::string report = json_report(calculation, contours);
            const auto parsed = nlohmann::ordered_json::parse(report);
            EXPECT_EQ(testing::numbers_as_read(report),
                      testing::numbers_as_read(parsed.dump(2) + "\n"));
            std::string line;
            append_json_line(line, calculation, contours);
            EXPECT_EQ(line, testing::one_line_json(report) + "\n");
        }
    }
}

}  // namespace
}  // namespace kontur
