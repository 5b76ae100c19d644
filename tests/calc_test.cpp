// kontur-calc as a user runs it: its numbers against what the values panel of
// the interactive program shows for the same entries, and its refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#ifdef KONTUR_RSVG_CONVERT
#include <png.h>
#endif

#include "export/contours.h"
#include "palette/run_palette.h"
#include "support/german_messages.h"
#include "support/glyph_text.h"
#include "support/process.h"
#include "support/scratch.h"
#include "support/session.h"
#include "text/fixed_text.h"

namespace kontur {
namespace {

// The messages are checked in their German wording.
const auto* const GERMAN = ::testing::AddGlobalTestEnvironment(new testing::GermanMessages);

namespace fs = std::filesystem;

// kontur-calc with these arguments.
testing::ProcessResult calc(const std::vector<std::string>& arguments) {
    return testing::run_calc(arguments);
}

// The order matters: the panel lists the points of a solution in this order from top to bottom,
// and the CSV rows are matched to them by position. The same words are the keys in the JSON.
const std::vector<std::string> CSV_POINTS = {"centre", "touch1", "touch2"};

// Values are kept as text so that signs, decimal commas and surplus decimals reach both programs
// exactly as a user would type them.
struct CalcCase {
    const char* what;
    std::vector<std::string> values;  // X1 Y1 R1 X2 Y2 R2 R3 as typed
};

// The second entry has no solved case, so its CSV consists of the header alone. The others try
// negative radii, an R3 barely larger than R1, the ends of the allowed range, decimal commas and
// rounding to thousandths.
const CalcCase INPUTS[] = {
    {"example", {"0", "0", "2", "10", "0", "2", "8"}},
    {"no solution", {"0", "0", "2", "10", "0", "2", "2"}},
    {"negative radii", {"-5", "3", "-2", "10", "0", "-2", "8"}},
    {"r3 just above r1", {"100", "100", "100", "105", "100", "95.001", "100.001"}},
    {"range limits",
     {"999.999", "-999.999", "999.999", "-999.999", "999.999", "999.999", "999.999"}},
    {"decimal comma", {"0", "0", "2,5", "10", "-0,5", "2", "8,25"}},
    {"thousandths kept", {"0.0004", "-3.2", "12.3456", "30", "2.5", "-2.5", "20"}},
};

// What the panel shows of every solved case, page by page: for each case in
// order, solution 1 and 2, the points centre, touch1, touch2, x then y, as
// text; and for each point its page and name.
struct PanelPoints {
    // Numbers has two entries for each point while pages and names have one: point i has its x at
    // 2 * i and its y at 2 * i + 1.
    std::vector<std::string> numbers;
    std::vector<int> pages;
    std::vector<std::string> names;
};

// Runs the interactive program with the same entries and reads the results back from its screen
// pictures. The number of solved cases comes from the caller and must be right, since it decides
// how many blocks are read.
PanelPoints panel_points(const CalcCase& input, int solved_cases) {
    std::vector<std::string> fields = input.values;
    // Pads the seven values with empty strings, so that thirteen entries are typed and the last
    // six stay blank.
    fields.resize(13);
    std::string script = "key Enter\n" + testing::type_fields(fields) + "shot page1\n";
    // A page holds two solved cases. The second picture is taken only when a third case exists,
    // which is also the only time the loop below asks for it.
    if (solved_cases > 2)
        script += "key W\nshot page2\n";
    const auto session = testing::run_session(script);
    PanelPoints shown;
    // Counts the solved cases and not the case numbers: if only cases 1 and 3 were solved, case 3
    // would be listed second and still stand on page 1.
    for (int listed = 0; listed < solved_cases; ++listed) {
        const int page = listed < 2 ? 1 : 2;
        const auto& pixels = session.captures.at("page" + std::to_string(page)).pixels;
        const int list_position = listed % 2;
        for (int solution = 0; solution < 2; ++solution)
            for (int point = 0; point < 3; ++point) {
                // Cases lie 108 pixels apart on a page, the solutions of a case 54 and the points
                // of a solution 16. For the fourth solved case, solution 2, touch2 this gives 156
                // + 108 + 54 + 32 = 350.
                const int y = 156 + 108 * list_position + 54 * solution + 16 * point;
                // Nine characters are read for x and, eight pixels lower, nine for y. The leading
                // spaces stay in the text, which callers have to allow for when they compare.
                shown.numbers.push_back(testing::read_glyph_text(pixels.data(), 539, y, 9));
                shown.numbers.push_back(testing::read_glyph_text(pixels.data(), 539, y + 8, 9));
                shown.pages.push_back(page);
                shown.names.push_back(testing::read_glyph_text(pixels.data(), 485, y, 2));
            }
    }
    return shown;
}

// Appends to a copy. Options mostly come first and the values after them, but the order is up to
// the caller; a list of values can just as well get a surplus one.
std::vector<std::string> with(std::vector<std::string> args,
                              const std::vector<std::string>& values) {
    args.insert(args.end(), values.begin(), values.end());
    return args;
}

// The text must hold something besides spaces: with nothing found, the start position lies beyond
// the end and substr throws.
std::string trimmed(const std::string& text) {
    return text.substr(text.find_first_not_of(' '));
}

// Splits at every comma and knows no quoting, so it suits only cells without commas. An empty last
// cell would be dropped, which makes the number of cells in a row worth checking.
std::vector<std::vector<std::string>> csv_rows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        std::string cell;
        while (std::getline(fields, cell, ','))
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// Three sources are walked in step: the JSON gives the order of cases, solutions and points, and
// one running row number picks the matching CSV row and panel entry.
TEST(Calc, CsvAndJsonNumbersAndNamesAreThePanels) {
    for (const CalcCase& input : INPUTS) {
        SCOPED_TRACE(input.what);
        const auto csv = calc(with({"--format", "csv"}, input.values));
        const auto json = calc(with({"--format", "json"}, input.values));
        ASSERT_EQ(csv.status, 0) << csv.err;
        ASSERT_EQ(json.status, 0) << json.err;
        const auto report = nlohmann::json::parse(json.out);
        // Taken from the JSON report, this count tells panel_points how many blocks to read. A
        // wrong flag would therefore show up in the comparison of sizes below.
        int solved_cases = 0;
        for (const auto& one_case : report["cases"])
            solved_cases += one_case["solved"].get<bool>() ? 1 : 0;
        const PanelPoints shown = panel_points(input, solved_cases);
        const std::vector<std::string>& panel = shown.numbers;
        const auto rows = csv_rows(csv.out);
        // Two panel numbers make one CSV row, and the header adds one more: four solved cases give
        // 4 * 2 * 3 = 24 points, 48 numbers and 25 rows. The test stops here on a mismatch, as the
        // loop indexes both lists together.
        ASSERT_EQ(rows.size(), panel.size() / 2 + 1);
        EXPECT_EQ(rows[0], (std::vector<std::string>{"case", "solution", "point", "x", "y", "page",
                                                     "name"}));

        // Row 0 is the header, so the panel entries lie one place lower than the rows.
        std::size_t row = 1;
        for (const auto& one_case : report["cases"]) {
            EXPECT_EQ(one_case["solved"].get<bool>(), !one_case["solutions"].empty());
            for (const auto& solution : one_case["solutions"])
                for (const std::string& point : CSV_POINTS) {
                    ASSERT_LT(row, rows.size());
                    const auto& cells = rows[row];
                    EXPECT_EQ(cells[0], std::to_string(one_case["case"].get<int>()));
                    EXPECT_EQ(cells[1], std::to_string(solution["solution"].get<int>()));
                    EXPECT_EQ(cells[2], point);
                    // Row 1 reads panel entries 0 and 1, row 5 reads entries 8 and 9.
                    const std::string& panel_x = panel[2 * (row - 1)];
                    const std::string& panel_y = panel[2 * (row - 1) + 1];
                    // The CSV has no padding, whereas the panel text is filled up with spaces on
                    // the left.
                    EXPECT_EQ(cells[3], trimmed(panel_x)) << "row " << row;
                    EXPECT_EQ(cells[4], trimmed(panel_y)) << "row " << row;
                    // The JSON holds plain numbers. Formatting them as the panel does must give
                    // the same characters, padding included, so a difference in the last
                    // thousandth is noticed.
                    EXPECT_EQ(number_to_text(solution[point][0].get<float>()), panel_x);
                    EXPECT_EQ(number_to_text(solution[point][1].get<float>()), panel_y);
                    const std::string page = std::to_string(shown.pages[row - 1]);
                    const std::string& name = shown.names[row - 1];
                    // Page and name are the last two of the seven header columns. An empty name
                    // would leave only six cells and stop the test before they are read.
                    ASSERT_EQ(cells.size(), 7u) << "row " << row;
                    EXPECT_EQ(cells[5], page) << "row " << row;
                    EXPECT_EQ(cells[6], name) << "row " << row;
                    EXPECT_EQ(solution["page"], shown.pages[row - 1]);
                    EXPECT_EQ(solution["names"][point], name);
                    ++row;
                }
        }
        // Every CSV row must have been used up by a JSON point, so no surplus row can hide at the
        // end.
        EXPECT_EQ(row, rows.size());
    }
}

// The same entries are read back from the JSON and from the text output, as both have to show the
// stored values and not the typed ones.
TEST(Calc, JsonHoldsTheValuesAsTheEntryScreenStoresThem) {
    const auto run =
        calc({"--sectors", "59.5", "2.5", "12.3456", "-0.5", "2", "10", "0", "2", "8"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = calc({"--format", "json", "--sectors", "59.5", "2.5", "12.3456", "-0.5", "2",
                            "10", "0", "2", "8"});
    const auto input = nlohmann::json::parse(json.out)["input"];
    // Converting to float first makes this an exact comparison with the nearest float to 12.346.
    EXPECT_EQ(input["x1"].get<float>(), 12.346f);
    EXPECT_EQ(input["y1"].get<float>(), -0.5f);
    // Sector angles are kept in whole degrees, and a half goes to the even neighbour in the values
    // tried here: 59.5 becomes 60, 2.5 becomes 2 and, further down, 45.5 becomes 46.
    EXPECT_EQ(input["sector_angle_1"].get<float>(), 60.0f);
    EXPECT_EQ(input["sector_angle_2"].get<float>(), 2.0f);
    const auto comma = calc(
        {"--format", "json", "--sectors", "45,5", "0", "-0,5", "0", "2,25", "10", "0", "2", "8"});
    const auto with_comma = nlohmann::json::parse(comma.out)["input"];
    EXPECT_EQ(with_comma["x1"].get<float>(), -0.5f);
    EXPECT_EQ(with_comma["r1"].get<float>(), 2.25f);
    EXPECT_EQ(with_comma["sector_angle_1"].get<float>(), 46.0f);
    // Shortest round-trip text: 12.346, not the 17 digits of the double.
    EXPECT_NE(json.out.find("\"x1\": 12.346,"), std::string::npos);
    // The text output shows three decimals in a fixed width, so the spaces are part of the
    // expected string.
    EXPECT_NE(run.out.find("M1  X =    12.346  Y =    -0.500"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Sektorwinkel: 60\xC2\xB0 und 2\xC2\xB0"), std::string::npos);
}

TEST(Calc, TextSaysWhenNoCaseHasASolution) {
    // An arc of radius 2 touching both circles from outside would have its centre 4 away from each
    // of theirs, but 4 + 4 does not span the distance of 10.
    const auto run = calc({"0", "0", "2", "10", "0", "2", "2"});
    // Finding no solution is a valid result here and not an error, so the status is 0. It becomes
    // an error once a particular solution is asked for.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Gleichliegende Kreise\n  keine L\xC3\xB6sung\n"), std::string::npos);
    EXPECT_NE(run.out.find("Es gibt keine L\xC3\xB6sung !"), std::string::npos);
}

// A text such as "-5" begins like an option but is a value, while "-x" is refused as an unknown
// option in the test of bad command lines.
TEST(Calc, NegativeNumbersAndDoubleDashAreValues) {
    const std::vector<std::string> values = {"-5", "3", "-2", "10", "-0.5", "2", "8"};
    const auto plain = calc(with({"--format", "csv"}, values));
    const auto dashed = calc(with({"--format", "csv", "--"}, values));
    // Options may also stand between the values. The display mode 1 given here leaves the CSV
    // unchanged, so the output can be compared with that of the plain run.
    const auto mixed =
        calc({"-5", "3", "--format", "csv", "-2", "10", "--mode", "1", "-0.5", "2", "8"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(dashed.out, plain.out);
    EXPECT_EQ(mixed.out, plain.out);
    // Makes sure that the three equal outputs contain solutions and do not agree merely because
    // all are empty.
    EXPECT_NE(plain.out.find("1,1,centre,"), std::string::npos);
}

// Zero as a spreadsheet or a CAD list writes it is the zero of "0", in every
// output.
TEST(Calc, ZeroWrittenAnyWayGivesTheOutputOfZero) {
    // These are the six values after X1; the loop puts each spelling of zero in front of them.
    const std::vector<std::string> rest = {"0", "2", "10", "0", "2", "8"};
    for (const char* format : {"text", "json"}) {
        const auto zero = calc(with({"--format", format, "0"}, rest));
        ASSERT_EQ(zero.status, 0) << zero.err;
        for (const char* typed : {"0.0", "-0", "0,000", "-0.000", ".0", "+0"}) {
            SCOPED_TRACE(std::string(format) + " " + typed);
            const auto run = calc(with({"--format", format, typed}, rest));
            EXPECT_EQ(run.status, 0) << run.err;
            // The complete outputs are compared, so a typed text that is echoed or a minus sign
            // left on a zero would be noticed anywhere.
            EXPECT_EQ(run.out, zero.out);
        }
    }
}

// The paths are only names at first. Neither drawing exists until a test or the program creates
// it, which lets a test prove that nothing was written.
struct DrawingFiles {
    fs::path dir, dxf, svg;
};

// The tests here pass different names, so none finds the files of another in its folder.
DrawingFiles fresh_files(const std::string& name) {
    const fs::path dir = kontur::testing::fresh_scratch_folder("calc-" + name);
    return {dir, dir / "k.dxf", dir / "k.svg"};
}

// The order of a directory listing is unspecified, so the names are sorted before tests compare
// them with fixed lists. Subfolders are listed by name too, but their contents are not.
std::vector<std::string> files_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct BadLine {
    std::vector<std::string> arguments;
    const char* message;  // the line on standard error, after "kontur-calc: "
};

// Each line also asks for two drawings that could be written, so an empty folder afterwards shows
// that the refusal came before any output.
TEST(Calc, BadCommandLinesEndWithStatusTwoAndOneMessage) {
    const DrawingFiles files = fresh_files("bad-lines");
    const std::vector<std::string> seven = {"0", "0", "2", "10", "0", "2", "8"};
    // Missing values are named by the first one absent: no argument at all gives X1, six values
    // give R3. The range is checked on the number as typed: -999.9991 is refused although rounding
    // to thousandths would bring it back to -999.999.
    const BadLine lines[] = {
        {{}, "X1: Es muss ein Wert eingegeben werden !"},
        {{"0", "0", "2", "10", "0", "2"}, "R3: Es muss ein Wert eingegeben werden !"},
        {with(seven, {"9"}), "zu viele Werte: 8 statt 7 (X1 Y1 R1 X2 Y2 R2 R3)"},
        {{"0", "0", "2", "10", "0", "2", "1000"},
         "R3 = \"1000\": Wert muss zwischen 999.999 und -999.999 sein !"},
        {{"0", "0", "2", "10", "-999.9991", "2", "8"},
         "Y2 = \"-999.9991\": Wert muss zwischen 999.999 und -999.999 sein !"},
        {{"0", "0", "abc", "10", "0", "2", "8"}, "R1 = \"abc\": keine Zahl"},
        {{"0", "0", "2", "10", "0", "2", ""}, "R3: Es muss ein Wert eingegeben werden !"},
        {with({"--sectors", "361", "60"}, seven),
         "--sectors A1 = \"361\": Winkel muss zwischen 0\xC2\xB0 und 360\xC2\xB0 sein !"},
        {with({"--sectors", "60", "-1"}, seven),
         "--sectors A2 = \"-1\": Winkel muss zwischen 0\xC2\xB0 und 360\xC2\xB0 sein !"},
        {{"--sectors", "60"}, "--sectors: zwei Winkel erwartet (A1 A2)"},
        {with({"--mode", "2"}, seven), "--mode 2: Darstellungsart muss 0 oder 1 sein"},
        {with(seven, {"--mode"}), "--mode: Wert fehlt"},
        {with({"--format", "xml"}, seven),
         "--format xml: unbekanntes Format (text, csv oder json)"},
        {with({"--colour", "3"}, seven), "unbekannte Option --colour"},
        {with({"-x"}, seven), "unbekannte Option -x"},
        {{"-", "0", "2", "10", "0", "2", "8"}, "X1 = \"-\": keine Zahl"},
    };
    for (const BadLine& line : lines) {
        std::string shown;
        for (const std::string& a : line.arguments)
            shown += " [" + a + "]";
        SCOPED_TRACE(shown);
        // The drawing options go in front, so that a faulty end of the line, such as --mode
        // without its value, remains the end.
        std::vector<std::string> arguments = {"--dxf", files.dxf.string(), "--svg",
                                              files.svg.string()};
        arguments.insert(arguments.end(), line.arguments.begin(), line.arguments.end());
        const auto run = calc(arguments);
        EXPECT_EQ(run.status, 2);
        // Comparing the whole of standard error proves that exactly one line is printed, even
        // where a command line also lacks other things.
        EXPECT_EQ(run.err, std::string("kontur-calc: ") + line.message + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(files_in(files.dir).empty());
    }
}

// The drawings are made from the numbers alone: a program without its font
// file beside it still writes them.
TEST(Calc, DrawingsNeedNoFontFile) {
    const DrawingFiles files = fresh_files("no-font");
    const fs::path alone = files.dir / "kontur-calc";
    // The copied program stands alone in its folder, so a file it looks for next to itself cannot
    // be found there.
    fs::copy_file(KONTUR_CALC, alone);
    // The shell changes into the folder first, so the relative drawing names end up beside the
    // copy.
    const auto run = testing::run_process(
        {"/bin/sh", "-c",
         "cd " + files.dir.string() + " && ./kontur-calc --svg k.svg --dxf k.dxf 0 0 2 10 0 2 8"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The program itself is in the list as well; beyond it and the two drawings nothing may be
    // left in the folder.
    EXPECT_EQ(files_in(files.dir), (std::vector<std::string>{"k.dxf", "k.svg", "kontur-calc"}));
}

TEST(Calc, HelpAndVersionNeedNoValues) {
    const auto help = calc({"--help"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(help.out.rfind("Aufruf: kontur-calc [OPTIONEN] X1 Y1 R1 X2 Y2 R2 R3\n", 0), 0u);
    const auto version = calc({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("kontur-calc ", 0), 0u);
}

TEST(Calc, AFullStandardOutputIsAFailure) {
    // This device refuses every write as if the disk were full. It is not present on every system,
    // so the test is skipped where it is missing.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // Only standard output is redirected, so the error message still comes back through standard
    // error.
    const auto run = testing::run_process(
        {"/bin/sh", "-c", std::string(KONTUR_CALC) + " 0 0 2 10 0 2 8 >/dev/full"});
    // Status 1 stands for output that could not be written; a faulty command line ends with 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kontur-calc: Standardausgabe kann nicht geschrieben werden\n");
}

TEST(Calc, ABadCommandLineWritesNoDrawing) {
    const DrawingFiles files = fresh_files("bad");
    const std::vector<std::vector<std::string>> lines = {
        {"0", "0", "2", "10", "0", "2"},
        {"--mode", "3", "0", "0", "2", "10", "0", "2", "8"},
        {"0", "0", "2", "10", "0", "2", "8", "--format", "pdf"},
        {"0", "0", "2", "10", "0", "2", "8", "4abc"},
        // A choice of a case that has no solution is known after the calculation.
        {"--solution", "1.1", "0", "0", "2", "10", "0", "2", "2"},
    };
    // The line is copied on purpose, because the drawing options are inserted at its front.
    for (std::vector<std::string> line : lines) {
        line.insert(line.begin(), {"--dxf", files.dxf.string(), "--svg", files.svg.string()});
        const auto run = calc(line);
        // The last line can only be refused after the calculation, so the drawings must not be
        // written before the chosen solution is known to exist.
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_TRUE(files_in(files.dir).empty()) << run.err;
    }
    EXPECT_EQ(calc({"--dxf", "", "0", "0", "2", "10", "0", "2", "8"}).err,
              "kontur-calc: --dxf: Dateiname fehlt\n");
}

// A drawing that cannot be written leaves nothing behind, names its file and
// ends with status 1; the other drawing and standard output are still written.
TEST(Calc, ADrawingThatCannotBeWrittenIsNamedAndLeavesNothing) {
    const DrawingFiles files = fresh_files("unwritable");
    const fs::path folder_in_the_way = files.dir / "taken.svg";
    // The folder has the very name the SVG should get and is not empty, so replacing or clearing
    // it would be noticed by the check of its contents.
    fs::create_directories(folder_in_the_way / "inside");
    const std::string missing = (files.dir / "no" / "such" / "k.dxf").string();
    const auto run = calc({"--dxf", missing, "--svg", folder_in_the_way.string(), "0", "0", "2",
                           "10", "0", "2", "8"});
    EXPECT_EQ(run.status, 1);
    // Only the beginning of this message is fixed by the test; what follows it on the line is left
    // open.
    EXPECT_NE(run.err.find("kontur-calc: " + missing + ": kann nicht geschrieben werden"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(
                  "kontur-calc: " + folder_in_the_way.string() +
                  ": ist ein Ordner, keine Datei; nicht geschrieben, bleibt unver\xC3\xA4ndert\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("Gegen\xC3\xBC"
                           "berliegende Kreise"),
              std::string::npos);
    // Neither a partial drawing nor a temporary file may remain, only the folder that was there
    // before.
    EXPECT_EQ(files_in(files.dir), std::vector<std::string>{"taken.svg"});
    EXPECT_EQ(files_in(folder_in_the_way), std::vector<std::string>{"inside"});

    // Now the DXF can be written and the SVG cannot: the failure of one drawing must not hold back
    // the other, while the status still reports it.
    const auto one_fails =
        calc({"--dxf", files.dxf.string(), "--svg", missing, "0", "0", "2", "10", "0", "2", "8"});
    EXPECT_EQ(one_fails.status, 1);
    EXPECT_TRUE(fs::exists(files.dxf));

    // A named pipe stays a pipe; nobody reads it, and the program does not wait.
    const fs::path fifo = files.dir / "pipe.svg";
    // Opening a pipe for writing normally blocks until somebody reads from it. The program has to
    // recognise the pipe beforehand, or this run would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const auto to_fifo = calc({"--svg", fifo.string(), "0", "0", "2", "10", "0", "2", "8"});
    EXPECT_EQ(to_fifo.status, 1);
    EXPECT_NE(to_fifo.err.find("ist eine benannte Pipe (FIFO), keine Datei"), std::string::npos)
        << to_fifo.err;
    // Writing a new file and moving it over the old name would have turned the pipe into an
    // ordinary file.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(Calc, ADrawingReplacesAnOlderFileWhole) {
    const DrawingFiles files = fresh_files("replace");
    std::ofstream(files.svg) << "old";
    const auto run = calc({"--svg", files.svg.string(), "0", "0", "2", "10", "0", "2", "8"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream in(files.svg);
    std::string first_line;
    std::getline(in, first_line);
    EXPECT_EQ(first_line, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // The single name shows that no temporary or backup file stays behind after the replacement.
    EXPECT_EQ(files_in(files.dir), std::vector<std::string>{"k.svg"});
    EXPECT_EQ(fs::status(files.svg).permissions() & fs::perms::owner_read, fs::perms::owner_read);

    // Each drawing keeps the permissions of the file it replaces.
    const fs::path gcode = files.dir / "k.nc";
    for (const fs::path& file : {files.dxf, files.svg, gcode}) {
        std::ofstream(file) << "old";
        // Read and write for the owner alone is narrower than what a new file usually gets, so
        // permissions that are not carried over become visible.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    }
    // The G-code needs a chosen solution, so all three files are written for solution 1.1.
    const auto again =
        calc({"--dxf", files.dxf.string(), "--svg", files.svg.string(), "--gcode", gcode.string(),
              "--solution", "1.1", "0", "0", "2", "10", "0", "2", "8"});
    EXPECT_EQ(again.status, 0) << again.err;
    for (const fs::path& file : {files.dxf, files.svg, gcode}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        // The old content "old" is 3 bytes long, so a larger file shows that it was really
        // rewritten and not just left with its permissions.
        EXPECT_GT(fs::file_size(file), 3u);
    }
}

#ifdef KONTUR_RSVG_CONVERT
// Pixels are stored row by row from the top, four bytes each in the order red, green, blue, alpha.
struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::array<std::uint8_t, 4> at(int x, int y) const {
        // With a width of 100, the pixel (3, 2) starts at byte (2 * 100 + 3) * 4 = 812. Nothing is
        // checked here, so callers must keep x and y inside the picture.
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// A failure at either stage is reported by an empty pixel list. The width and height may already
// be set then, so callers should test the pixels.
RgbaPicture read_rgba_png(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    RgbaPicture picture;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return picture;
    // The format has to be chosen between the two libpng calls and before the buffer is sized,
    // because the size macro depends on it.
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
        picture.rgba.clear();
    return picture;
}

// Gives the colour as it looks on paper with full opacity, so a pixel blended with the transparent
// page at the edge of a stroke does not count as a match.
std::array<std::uint8_t, 4> opaque_colour_of(float attribute) {
    const PaletteEntry e = paper_colour(static_cast<int>(attribute));
    return {channel_to_8bit(e.red), channel_to_8bit(e.green), channel_to_8bit(e.blue), 255};
}

// The drawing rendered by rsvg-convert at 40 pixels per millimetre: the arcs
// of every contour in the contour colour and the auxiliary lines in theirs
// (as they show on white paper),
// where the numbers put them with y upwards, on a transparent page.
TEST(Calc, TheSvgIsDrawnToScaleWithYUpwards) {
    const DrawingFiles files = fresh_files("svg");
    // Nothing of this drawing is symmetric about a horizontal line.
    const std::vector<std::string> values = {"-5", "-3", "2", "-15", "-9", "3", "7"};
    ASSERT_EQ(calc(with({"--svg", files.svg.string()}, values)).status, 0);
    constexpr double PIXELS_PER_MM = 40;
    const fs::path png = files.dir / "k.png";
    // At 25.4 millimetres to the inch, 1016 dots per inch are exactly 40 pixels per millimetre,
    // the scale used below.
    const auto render = testing::run_process({KONTUR_RSVG_CONVERT, "--dpi-x", "1016", "--dpi-y",
                                              "1016", files.svg.string(), "-o", png.string()});
    ASSERT_EQ(render.status, 0) << render.err;
    const RgbaPicture picture = read_rgba_png(png);
    ASSERT_FALSE(picture.rgba.empty());

    std::ifstream in(files.svg);
    const std::string svg{std::istreambuf_iterator<char>(in), {}};
    double left = 0, top = 0;
    const auto view_box = svg.find("viewBox=\"");
    ASSERT_NE(view_box, std::string::npos);
    // The text viewBox=" is 9 characters long. The first two numbers after it are the left and top
    // edge of the drawing in its own units.
    std::istringstream(svg.substr(view_box + 9)) >> left >> top;
    // SVG coordinates grow downwards, so y is negated before the top edge is subtracted. A drawing
    // that was not turned over would miss these pixels, as the chosen values are not symmetric.
    const auto pixel_of = [&](ExactPoint p) {
        return std::pair{static_cast<int>(std::lround((p.x - left) * PIXELS_PER_MM)),
                         static_cast<int>(std::lround((-p.y - top) * PIXELS_PER_MM))};
    };
    // One pixel of tolerance in each direction allows for rounding. The bounds are tested before
    // the pixel is read, since the picture does not check them itself.
    const auto shows_near = [&](ExactPoint p, const std::array<std::uint8_t, 4>& colour) {
        const auto [x, y] = pixel_of(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < picture.width &&
                    y + dy < picture.height && picture.at(x + dx, y + dy) == colour)
                    return true;
        return false;
    };

    // These are the same seven numbers as on the command line. The colours are left at their
    // defaults, which the program uses here as well because no option changes them.
    const ContourInput entered{-5, -3, 2, -15, -9, 3, 7};
    const ContourSet contours = calculation_contours(calculate(entered, 0));
    ASSERT_FALSE(contours.empty());
    int arc_points = 0, arc_shown = 0, line_points = 0, line_shown = 0;
    for (const SolutionContour& contour : contours) {
        // Seven points inside each arc are tested and its ends left out, as other strokes meet
        // there. The direction decides the sign: for a sweep of 80 degrees, step 4 lies 40 degrees
        // after or before the start angle.
        for (const ExactArc& arc : contour.arcs())
            for (int step = 1; step < 8; ++step) {
                const double angle =
                    (arc.start_angle + (arc.ccw ? 1 : -1) * arc.sweep * step / 8) * PI / 180;
                ++arc_points;
                arc_shown += shows_near({arc.centre.x + arc.radius * std::cos(angle),
                                         arc.centre.y + arc.radius * std::sin(angle)},
                                        opaque_colour_of(entered.contour_colour));
            }
        // For an auxiliary line the middle is enough, well away from both ends.
        for (const ExactLine& line : contour.lines) {
            ++line_points;
            line_shown += shows_near({(line.from.x + line.to.x) / 2, (line.from.y + line.to.y) / 2},
                                     opaque_colour_of(entered.aux_line_colour));
        }
    }
    // Where lines of one solution cross arcs of another, the later one is on top.
    EXPECT_GE(arc_shown, arc_points * 9 / 10) << arc_shown << " of " << arc_points;
    // The share is computed in whole numbers and rounds down: of 16 lines, 16 * 9 / 10 = 14 must
    // be visible.
    EXPECT_GE(line_shown, line_points * 9 / 10) << line_shown << " of " << line_points;
    // An alpha of 0 in two opposite corners shows that no background was painted.
    EXPECT_EQ(picture.at(0, 0)[3], 0);
    EXPECT_EQ(picture.at(picture.width - 1, picture.height - 1)[3], 0);
}
#endif

// --solution K.S leaves one solution in every output, with the numbers and
// names it has when every solution is written.
TEST(Calc, ASolutionChoiceRestrictsEveryOutput) {
    const std::vector<std::string> values = {"0", "0", "2", "10", "0", "2", "8"};
    const auto all_csv = calc(with({"--format", "csv"}, values));
    const auto one_csv = calc(with({"--format", "csv", "--solution", "3.2"}, values));
    ASSERT_EQ(one_csv.status, 0) << one_csv.err;
    // The expected text is put together from the rows of the unrestricted run, so the test holds
    // no coordinates of its own. The header is written out because the filter drops it: its first
    // cell is "case".
    std::string expected_csv = "case,solution,point,x,y,page,name\n";
    for (const auto& cells : csv_rows(all_csv.out))
        if (cells[0] == "3" && cells[1] == "2")
            expected_csv += cells[0] + "," + cells[1] + "," + cells[2] + "," + cells[3] + "," +
                            cells[4] + "," + cells[5] + "," + cells[6] + "\n";
    EXPECT_EQ(one_csv.out, expected_csv);
    // One header and three points; this also rules out that both texts are equal because the
    // filter found nothing.
    EXPECT_EQ(csv_rows(one_csv.out).size(), 4u);

    const auto all_json = nlohmann::json::parse(calc(with({"--format", "json"}, values)).out);
    const auto one_json =
        nlohmann::json::parse(calc(with({"--format", "json", "--solution", "3.2"}, values)).out);
    ASSERT_EQ(one_json["cases"].size(), 1u);
    EXPECT_EQ(one_json["input"], all_json["input"]);
    EXPECT_EQ(one_json["cases"][0]["case"], 3);
    ASSERT_EQ(one_json["cases"][0]["solutions"].size(), 1u);
    // Case 3 is at index 2 and its second solution at index 1. The fixed index works because the
    // full report lists all the cases in order.
    EXPECT_EQ(one_json["cases"][0]["solutions"][0], all_json["cases"][2]["solutions"][1]);

    const auto text = calc(with({"--solution", "3.2"}, values)).out;
    // The point keeps the name M4 from the full output; numbering does not start again for a
    // single solution.
    EXPECT_NE(text.find("Zwischenliegende Kreise 1\n  L\xC3\xB6sung 2:  M4"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("L\xC3\xB6sung 1"), std::string::npos) << text;
    EXPECT_EQ(text.find("Gleichliegende"), std::string::npos) << text;

    const DrawingFiles files = fresh_files("choice");
    ASSERT_EQ(
        calc(with({"--solution", "3.2", "--dxf", files.dxf.string(), "--svg", files.svg.string()},
                  values))
            .status,
        0);
    const auto content = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string dxf = content(files.dxf);
    // The DXF and the SVG name their layers after case and solution, so searching for the names of
    // the others shows whether anything of them was drawn.
    EXPECT_NE(dxf.find("FALL3_LOESUNG2"), std::string::npos);
    for (const char* other : {"FALL1_", "FALL2_", "FALL4_", "FALL3_LOESUNG1"})
        EXPECT_EQ(dxf.find(other), std::string::npos) << other;
    const std::string svg = content(files.svg);
    EXPECT_NE(svg.find("fall3-loesung2"), std::string::npos);
    for (const char* other : {"fall1-", "fall2-", "fall4-", "fall3-loesung1"})
        EXPECT_EQ(svg.find(other), std::string::npos) << other;
}

std::string content_of(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A given circle of radius 0 has no arc and its auxiliary lines would run
// from its centre to its centre: the DXF, the SVG and the JSON hold only
// lines and arcs with a length, the others of every solution.
TEST(Calc, NoDrawingHoldsALineWithoutLength) {
    // The first circle gets the radius 0 and both sectors 90 degrees, so the auxiliary lines of
    // the second circle remain to be drawn.
    const DrawingFiles files = fresh_files("radius-0");
    const auto run =
        calc({"--format", "json", "--dxf", files.dxf.string(), "--svg", files.svg.string(),
              "--sectors", "90", "90", "0", "0", "0", "10", "0", "2", "8"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    std::size_t solutions = 0;
    for (const auto& one_case : report["cases"])
        for (const auto& solution : one_case["solutions"]) {
            ++solutions;
            // Four lines are left in every solution; the counts in the SVG and the DXF below rest
            // on this number.
            EXPECT_EQ(solution["contour"]["lines"].size(), 4u);
            for (const auto& line : solution["contour"]["lines"])
                EXPECT_NE(line["from"], line["to"]);
            for (const auto& arc : solution["contour"]["arcs"])
                EXPECT_GT(arc["radius"].get<double>(), 0);
        }
    // All four cases must be solved with two solutions each. Without this check the loops could
    // pass without having looked at anything.
    ASSERT_EQ(solutions, 8u);

    const std::string svg = content_of(files.svg);
    // Each <line>'s two ends, read by attribute name.
    const auto attribute = [&svg](std::size_t from, std::string_view name) {
        // Skips the name, the equals sign and the opening quote, then reads up to the closing
        // quote. The search runs on from the given position, so the element must have the
        // attribute, or one from a later element would be read.
        const std::size_t start = svg.find(std::string(name) + "=\"", from) + name.size() + 2;
        return svg.substr(start, svg.find('"', start) - start);
    };
    std::size_t svg_lines = 0;
    for (std::size_t at = svg.find("<line "); at != std::string::npos;
         at = svg.find("<line ", at + 1), ++svg_lines)
        EXPECT_FALSE(attribute(at, "x1") == attribute(at, "x2") &&
                     attribute(at, "y1") == attribute(at, "y2"))
            << svg.substr(at, svg.find('>', at) - at);
    // Eight solutions with four lines each make 32 elements.
    EXPECT_EQ(svg_lines, 4 * solutions);

    // Each LINE's start (10, 20) and end (11, 21), each ARC's radius (40).
    std::istringstream dxf(content_of(files.dxf));
    std::string code, value, kind;
    // Holds the group codes of the entity being read. A code that occurs twice keeps its last
    // value, which does no harm for the single coordinates checked here.
    std::map<std::string, std::string> entity;
    std::size_t dxf_lines = 0;
    // Judges the entity collected so far, so it has to run when the next one begins and before its
    // values are cleared.
    const auto check_entity = [&] {
        if (kind == "LINE") {
            ++dxf_lines;
            EXPECT_FALSE(entity["10"] == entity["11"] && entity["20"] == entity["21"]);
        }
        if (kind == "ARC") {
            EXPECT_GT(std::stod(entity["40"]), 0);
        }
    };
    // A DXF file is a sequence of line pairs, a group code and then its value, so two lines are
    // always read together.
    while (std::getline(dxf, code) && std::getline(dxf, value)) {
        // Group codes are padded with spaces on the left, which would keep them from matching "0"
        // or "40".
        code.erase(0, code.find_first_not_of(' '));
        // Code 0 starts a new entity and so ends the previous one. The end marks of a section and
        // of the file also have code 0, so the last entity is checked as well.
        if (code == "0") {
            check_entity();
            kind = value;
            entity.clear();
        } else {
            entity[code] = value;
        }
    }
    EXPECT_EQ(dxf_lines, 4 * solutions);
}

// The G-code program cuts one solved solution: without a choice, or with one
// that is unsolved or does not exist, nothing is written and nothing printed.
TEST(Calc, GcodeIsWrittenForOneSolvedSolutionOnly) {
    const DrawingFiles files = fresh_files("gcode");
    const std::string program = (files.dir / "k.nc").string();
    // Only the first case has solutions.
    const std::vector<std::string> values = {"0", "0", "2", "10", "0", "2", "4"};
    struct Refused {
        std::vector<std::string> options;
        const char* message_start;
    };
    // The four lines are refused for different reasons: no choice at all, a case without a
    // solution for these values, a case number above 4 and a solution number above 2. The second
    // is known only after the calculation.
    const Refused refused[] = {
        {{"--gcode", program}, "kontur-calc: --gcode braucht --solution"},
        {{"--solution", "2.1", "--gcode", program},
         "kontur-calc: --solution 2.1: Fall 2 (Gleichliegende Kreise) hat keine L\xC3\xB6sung\n"},
        {{"--solution", "5.1", "--gcode", program}, "kontur-calc: --solution"},
        {{"--solution", "1.3", "--gcode", program}, "kontur-calc: --solution"},
    };
    for (const Refused& r : refused) {
        // The second option names the line in a failure report: the program's path in the first
        // entry, the choice in the others.
        SCOPED_TRACE(r.options[1]);
        const auto run = calc(with(r.options, values));
        EXPECT_EQ(run.status, 2);
        // Only the start is compared, because two of the expected messages are given in shortened
        // form.
        EXPECT_EQ(run.err.rfind(r.message_start, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(files_in(files.dir).empty());
    }
    const auto run = calc(with({"--solution", "1.2", "--gcode", program}, values));
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(program);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text.rfind("(Konturberechnung Kreise)\n", 0), 0u) << text;
    EXPECT_NE(text.find("(Fall 1: Gegenueberliegende Kreise  Loesung 2)\n"), std::string::npos);
    // The program has to end with M2, the standard code for the end of a program, followed by a
    // line end: three characters in all.
    EXPECT_EQ(text.substr(text.size() - 3), "M2\n");
}

std::string file_text(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// --profile K: every output keeps to case K with both its solutions; the JSON
// case gains the profile's arcs, the DXF a layer of them alone, the SVG a
// layer of them as one closed path, and the G-code program cuts them.
TEST(Calc, AProfileGoesIntoEveryOutput) {
    const DrawingFiles files = fresh_files("profile");
    const std::string program = (files.dir / "k.nc").string();
    const std::vector<std::string> values = {"0", "0", "2", "10", "0", "2", "8"};
    // One run makes all four outputs, so they describe the same profile.
    const auto run = calc(with({"--profile", "1", "--format", "json", "--dxf", files.dxf.string(),
                                "--svg", files.svg.string(), "--gcode", program},
                               values));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    const auto all_json = nlohmann::json::parse(calc(with({"--format", "json"}, values)).out);
    ASSERT_EQ(json["cases"].size(), 1u);
    EXPECT_EQ(json["cases"][0]["solutions"], all_json["cases"][0]["solutions"]);
    // The profile is added to the JSON only on request; an ordinary report keeps its usual
    // members.
    EXPECT_FALSE(all_json["cases"][0].contains("profile"));
    const auto& arcs = json["cases"][0]["profile"]["arcs"];
    ASSERT_EQ(arcs.size(), 4u);
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        // Each arc must end exactly where the next begins, and the remainder leads from the last
        // arc back to the first: for i = 3 the next index is 0. That makes the outline closed.
        EXPECT_EQ(arcs[i]["end"], arcs[(i + 1) % arcs.size()]["start"]) << i;
        // A profile arc must have as many members as an arc of a solution's contour, so that a
        // reader can handle both alike.
        EXPECT_EQ(arcs[i].size(),
                  all_json["cases"][0]["solutions"][0]["contour"]["arcs"][0].size());
    }

    const std::string dxf = file_text(files.dxf);
    std::size_t profile_arcs = 0;
    // Group code 8 names the layer an entity lies on, so each match is one entity of the profile
    // layer. The line end after the name keeps out longer layer names.
    for (std::size_t at = dxf.find("\n  8\nFALL1_PROFIL\n"); at != std::string::npos;
         at = dxf.find("\n  8\nFALL1_PROFIL\n", at + 1))
        ++profile_arcs;
    EXPECT_EQ(profile_arcs, 4u);
    EXPECT_NE(dxf.find("\n  2\nFALL1_PROFIL\n"), std::string::npos);  // the layer's record
    // The last name, with its underscore, makes sure that the profile layer is not divided into
    // further layers as those of the solutions are.
    for (const char* other : {"FALL2_", "FALL3_", "FALL4_", "FALL1_PROFIL_"})
        EXPECT_EQ(dxf.find(other), std::string::npos) << other;
    // The layers of the two solutions stay in the drawing next to that of the profile.
    EXPECT_NE(dxf.find("FALL1_LOESUNG2_PUNKTE"), std::string::npos);

    const std::string svg = file_text(files.svg);
    const std::size_t layer = svg.find("<g id=\"fall1-profil\"");
    ASSERT_NE(layer, std::string::npos);
    // Finds the first path inside the profile's layer and then its closing quote, so the two
    // characters before it are the end of the path data.
    const std::size_t path_end = svg.find("\"/>", svg.find("<path d=\"", layer));
    // The command Z closes the path, which makes the outline one shape and not a line that merely
    // returns to its start.
    EXPECT_EQ(svg.substr(path_end - 2, 2), " Z");

    const std::string gcode = file_text(program);
    EXPECT_NE(gcode.find("(Fall 1: Gegenueberliegende Kreise  Profil)\n"), std::string::npos);
}

// --units inch names inches in every drawing and program and converts no
// number: the files differ from the millimetre ones in the unit's words alone.
TEST(Calc, UnitsNameTheUnitAndConvertNothing) {
    const std::vector<std::string> values = {"0", "0", "2", "10", "0", "2", "8"};
    std::map<std::string, std::string> texts;
    for (const char* unit : {"mm", "inch"}) {
        const DrawingFiles files = fresh_files(std::string("units-") + unit);
        const fs::path program = files.dir / "k.nc";
        const auto run =
            // A tool change makes both programs whole machine programs.
            calc(
                with({"--units", unit, "--tool", "1", "--solution", "1.1", "--dxf",
                      files.dxf.string(), "--svg", files.svg.string(), "--gcode", program.string()},
                     values));
        ASSERT_EQ(run.status, 0) << run.err;
        // The texts are stored under unit and extension, such as "mm.dxf", so the loop below can
        // pair the two units.
        texts[std::string(unit) + ".dxf"] = file_text(files.dxf);
        texts[std::string(unit) + ".svg"] = file_text(files.svg);
        texts[std::string(unit) + ".nc"] = file_text(program);
    }
    // What each file says of millimetres, and of inches in their place.
    const struct {
        const char* file;
        // Each pair replaces one occurrence, so a phrase that appears twice has to be listed
        // twice, as " mm/min" is. In the DXF header, INSUNITS 4 means millimetres and 1 inches,
        // and MEASUREMENT changes from metric 1 to imperial 0.
        std::vector<std::pair<std::string, std::string>> words;
    } expected[] = {
        {".dxf",
         {{"$INSUNITS\n 70\n4\n", "$INSUNITS\n 70\n1\n"},
          {"$MEASUREMENT\n 70\n1\n", "$MEASUREMENT\n 70\n0\n"}}},
        {".svg",
         {{"mm\" height=", "in\" height="},
          {"mm\" viewBox", "in\" viewBox"},
          {"e in mm</desc>", "e in Zoll</desc>"}}},
        {".nc",
         {{"G21", "G20"},
          {"(mm  ", "(Zoll  "},
          {" mm/min", " Zoll/min"},
          {" mm/min", " Zoll/min"}}},
    };
    for (const auto& [file, words] : expected) {
        SCOPED_TRACE(file);
        // Works on a copy of the millimetre file and turns it step by step into what the inch file
        // should be.
        std::string converted = texts[std::string("mm") + file];
        for (const auto& [mm, inch] : words) {
            // Always finds the first occurrence still left: once the first " mm/min" has become "
            // Zoll/min", the next search reaches the second.
            const std::size_t at = converted.find(mm);
            ASSERT_NE(at, std::string::npos) << mm;
            converted.replace(at, mm.size(), inch);
        }
        // Equality of the whole text proves that no coordinate, feed or other number was
        // converted.
        EXPECT_EQ(converted, texts[std::string("inch") + file]);
    }
}

// A case without a profile, and --profile with --solution, end with status 2,
// one line and nothing written.
TEST(Calc, ACaseWithoutAProfileIsRefusedWithItsReason) {
    const DrawingFiles files = fresh_files("no-profile");
    const std::string program = (files.dir / "k.nc").string();
    // In the first line the centre of a transition arc lies about 21.9 from the line M1-M2, less
    // than its radius of 25, so the arc reaches across. In the second, two circles of radius 5
    // stand only 6 apart and overlap. The third has no solution in case 2, and the fourth makes
    // two choices that exclude each other.
    const BadLine lines[] = {
        {{"--profile", "1", "0", "0", "15", "60", "10", "10", "25"},
         "--profile 1: Fall 1 (Gegen\xC3\xBC"
         "berliegende Kreise) hat kein geschlossenes Profil: die \xC3\x9C"
         "bergangsb\xC3\xB6gen R3 = 25.000 der L\xC3\xB6sungen 1.1 und 1.2 reichen \xC3\xBC"
         "ber die Linie M1-M2 und kreuzen sich, die Kontur schneidet sich selbst "
         "(Darstellungsart 0)"},
        {{"--profile", "1", "--mode", "1", "0", "0", "5", "6", "0", "5", "2"},
         "--profile 1: Fall 1 (Gegen\xC3\xBC"
         "berliegende Kreise) hat kein geschlossenes Profil: die B\xC3\xB6gen der Kreise 1 "
         "und 2 schneiden sich, die Kontur schneidet sich selbst (Darstellungsart 1)"},
        {{"--profile", "2", "0", "0", "2", "10", "0", "2", "4"},
         "--profile 2: Fall 2 (Gleichliegende Kreise) hat keine L\xC3\xB6sung"},
        {{"--profile", "1", "--solution", "1.1", "0", "0", "2", "10", "0", "2", "8"},
         "--profile und --solution zugleich: das Profil eines Falls umfasst beide "
         "L\xC3\xB6sungen, --solution nur eine"},
    };
    for (const BadLine& line : lines) {
        SCOPED_TRACE(line.message);
        // Every kind of output is requested at once, so the empty folder and the empty standard
        // output together show that the refusal comes before any of them.
        const auto run = calc(with({"--dxf", files.dxf.string(), "--svg", files.svg.string(),
                                    "--gcode", program, "--format", "json"},
                                   line.arguments));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, std::string("kontur-calc: ") + line.message + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(files_in(files.dir).empty());
    }
}

}  // namespace
}  // namespace kontur
