// kontur-calc's command line read in the process: the options of the
// drawings, the G-code and the batch, and the rules between them.
#include "cli/calc_args.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/detail/gcode.h"
#include "model/model.h"
#include "support/german_messages.h"
#include "support/scratch.h"

namespace kontur {
namespace {

// The messages are checked in their German wording.
const auto* const GERMAN = ::testing::AddGlobalTestEnvironment(new testing::GermanMessages);

namespace fs = std::filesystem;

// The seven values stand in the order X1 Y1 R1 X2 Y2 R2 R3. They are accepted as they are, so a
// refusal in a test that appends them comes from the options placed in front.
const std::vector<std::string> SEVEN = {"0", "0", "2", "10", "0", "2", "8"};

// The first list is taken by value, so a shared list such as SEVEN stays unchanged when something
// is appended to it.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Builds the argument array a main function would get. The texts live only until this function
// returns, so the request must own whatever text it keeps, such as the file names the tests read
// afterwards.
CalcRequest parse(const std::vector<std::string>& arguments) {
    // The program name fills place 0, so the first real argument stands at index 1.
    std::vector<std::string> texts = {"kontur-calc"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    // Pointers are taken only after the list of texts is complete. A later insertion could move
    // the strings and leave the pointers dangling.
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    // The closing null pointer is not counted in the number passed on, as with main: SEVEN gives a
    // count of 8 and an array of nine entries.
    argv.push_back(nullptr);
    return parse_calc_args(static_cast<int>(texts.size()), argv.data());
}

// The message a command line is refused with; empty when it is taken.
std::string refusal(const std::vector<std::string>& arguments) {
    // The request itself is dropped, since only acceptance or the message matters here. An
    // exception of another type is not caught and makes the test fail.
    try {
        parse(arguments);
    } catch (const CalcArgsError& error) {
        // The text is copied into the returned string before the exception object goes away.
        return error.what();
    }
    return "";
}

TEST(CalcArgs, ReadsTheNewOptions) {
    const CalcRequest request = parse(with({"--solution", "3.1", "--gcode", "k.nc", "--safe-z",
                                            "2,5", "--depth", "-1.5", "--feed", "250"},
                                           SEVEN));
    // The text 3.1 is split at the point into case 3 and solution 1; it is not read as a decimal
    // number.
    EXPECT_EQ(request.solution, (SolutionChoice{3, 1}));
    EXPECT_EQ(request.gcode_file, "k.nc");
    // The comma in "2,5" is a decimal comma. The values 2.5, -1.5 and 250 are exact in binary, so
    // they can be compared without a tolerance.
    EXPECT_EQ(request.cut.safe_z, 2.5);
    EXPECT_EQ(request.cut.depth, -1.5);
    EXPECT_EQ(request.cut.feed, 250);
    // Polylines are off unless asked for. The line below names a DXF file as well, because
    // --dxf-polyline is refused without --dxf.
    EXPECT_FALSE(request.dxf_polylines);
    EXPECT_TRUE(parse(with({"--dxf", "k.dxf", "--dxf-polyline"}, SEVEN)).dxf_polylines);

    // These options have to agree with one another: the side "right" needs a single solution
    // rather than a profile, and a depth of -2 in steps of 0.5 makes 4 passes, far below the limit
    // of 1000.
    const CalcRequest machining =
        parse(with({"--solution", "1.2",         "--gcode",   "k.nc",           "--tool-diameter",
                    "6",          "--side",      "right",     "--conventional", "--lead",
                    "0",          "--step-down", "0,5",       "--plunge-feed",  "40",
                    "--tool",     "7",           "--spindle", "18000",          "--units",
                    "inch",       "--depth",     "-2"},
                   SEVEN));
    EXPECT_EQ(machining.cut.tool_diameter, 6);
    EXPECT_EQ(machining.cut.side, ToolSide::Right);
    EXPECT_TRUE(machining.cut.conventional);
    // An explicit 0 is a valid lead, unlike a feed of 0, which is refused.
    EXPECT_EQ(machining.cut.lead, 0.0);
    EXPECT_EQ(machining.cut.step_down, 0.5);
    EXPECT_EQ(machining.cut.plunge_feed, 40.0);
    EXPECT_EQ(machining.cut.tool, 7);
    EXPECT_EQ(machining.cut.spindle, 18000);
    EXPECT_EQ(machining.cut.unit, LengthUnit::Inch);
    EXPECT_TRUE(is_machine_program(machining.cut));

    const CalcRequest profile = parse(with({"--profile", "4", "--side", "inside"}, SEVEN));
    // A profile choice holds case 4, a solution number of 0 because no single solution is meant,
    // and the flag that marks it as a profile.
    EXPECT_EQ(profile.solution, (SolutionChoice{4, 0, true}));
    // The case passed to shows counts from 0 while the solution counts from 1, so (3, 1) and (3,
    // 2) are the two solutions of case 4, and 2 in the next check is case 3.
    EXPECT_TRUE(profile.solution.shows(3, 1) && profile.solution.shows(3, 2));
    EXPECT_FALSE(profile.solution.shows(2));
    EXPECT_EQ(profile.cut.side, ToolSide::Inside);

    // The defaults keep the same rules as typed values: the safe height 5 lies above the depth 0
    // and the feed 100 is above 0. Changing one of them also shifts what a single typed option is
    // checked against.
    const CalcRequest plain = parse(SEVEN);
    EXPECT_FALSE(is_machine_program(plain.cut));
    EXPECT_FALSE(plain.solution.chosen());
    EXPECT_EQ(plain.cut.safe_z, 5);
    EXPECT_EQ(plain.cut.depth, 0);
    EXPECT_EQ(plain.cut.feed, 100);
    EXPECT_TRUE(plain.batch_file.empty());

    // With a batch no values may stand on the command line, so SEVEN is left out. The lone "-" is
    // taken as the name after --batch and is not mistaken for an option.
    const CalcRequest batch = parse({"--format", "csv", "--batch", "-"});
    EXPECT_EQ(batch.batch_file, "-");
    EXPECT_EQ(batch.format, OutputFormat::Csv);
}

// A number is read as a number: every text whose value is zero is zero
// (stored as 0, never -0), and values keep to thousandths.
TEST(CalcArgs, NumbersAreReadByTheirValue) {
    struct Number {
        const char* typed;
        float stored;
    };
    // Small values become zero by rounding to thousandths: 0.0004 gives 0, while 12.3456 gives
    // 12.346. The rows with a minus sign, such as -0.0004, are the ones that could leave a
    // negative zero behind.
    const Number numbers[] = {
        {"0", 0},        {"0.0", 0},
        {"0.000", 0},    {"-0", 0},
        {"-0.000", 0},   {"+0", 0},
        {"0,000", 0},    {".0", 0},
        {"00", 0},       {"0e5", 0},
        {"0.0004", 0},   {"-0.0004", 0},
        {"1e-50", 0},    {"12.3456", 12.346f},
        {"-2,5", -2.5f}, {"007", 7},
        {"1e2", 100},
    };
    for (const Number& number : numbers) {
        SCOPED_TRACE(number.typed);
        const float stored = checked_value("X1", number.typed, FieldKind::Value, NO_VALUE);
        EXPECT_EQ(stored, number.stored);
        // Negative zero compares equal to zero, so the check above cannot tell them apart; the
        // sign bit has to be looked at separately.
        EXPECT_FALSE(stored == 0 && std::signbit(stored));
    }
    // The last argument is 60 in both calls and the result is still 0, so a typed zero counts as
    // an entered value however it is written.
    EXPECT_EQ(checked_value("A1", "0.000", FieldKind::Angle, 60), 0);
    EXPECT_EQ(checked_value("A1", "-0", FieldKind::Angle, 60), 0);
    EXPECT_EQ(checked_display_mode("mode", "0.000"), 0);
    EXPECT_EQ(checked_display_mode("mode", "1,0"), 1);
    // Each text lacks a digit where one is needed or goes on after the number: "e5" has an
    // exponent without a number, and "0x1" is not read as hexadecimal.
    const char* not_numbers[] = {"-", ".", "+", "abc", "0x1", "e5", ",", "0..0"};
    for (const char* typed : not_numbers) {
        SCOPED_TRACE(typed);
        EXPECT_THROW(checked_value("X1", typed, FieldKind::Value, NO_VALUE), CalcArgsError);
    }
    // A display mode between 0 and 1 is refused rather than rounded to one of them.
    EXPECT_THROW(checked_display_mode("mode", "0.5"), CalcArgsError);
}

// Pairs a command line with the complete message expected for it, so a change of wording in the
// parser has to be repeated here.
struct Refusal {
    std::vector<std::string> arguments;
    std::string message;
};

// The refusal of a number whose text would not fit the G-code.
std::string beyond(const char* shown) {
    // The literal is split after the bytes of the umlaut because a hexadecimal escape takes in all
    // hex digits that follow. Without the split, the "c" of the next word would become part of the
    // escape.
    return std::string(shown) +
           ": zu gro\xC3\x9F f\xC3\xBCr den G-Code (h\xC3\xB6"
           "chstens 1000000000 dem Betrag nach)";
}

// Bad values are put into otherwise complete lines, so the place of the wrong text decides the
// expected name: the first is X1, the third R1, the seventh R3.
TEST(CalcArgs, RefusesWithOneLineThatNamesTheArgument) {
    // Echoed text keeps printable UTF-8 such as the euro sign, but control characters and invalid
    // bytes appear as escapes; C2 9B is valid UTF-8 yet encodes a control character. Limits apply
    // to the number as written: a feed of 0.00004 becomes 0, a safe height of -1.00004 becomes -1
    // and no longer lies above a depth of -1, and a step of 0.0001 down to -1 would need 10000
    // passes.
    const Refusal refusals[] = {
        // Numbers are read whole.
        {{"4abc", "0", "2", "10", "0", "2", "8"},
         "X1 = \"4abc\": keine Zahl (Zeichen nach der Zahl)"},
        {{"0", "0", "1 2", "10", "0", "2", "8"},
         "R1 = \"1 2\": keine Zahl (Zeichen nach der Zahl)"},
        {{"0", "0", "2", "10", "0", "2", "8,5,1"},
         "R3 = \"8,5,1\": keine Zahl (Zeichen nach der Zahl)"},
        {with({"--sectors", "90x", "60"}, SEVEN),
         "--sectors A1 = \"90x\": keine Zahl (Zeichen nach der Zahl)"},
        {with({"--feed", "100mm"}, SEVEN), "--feed \"100mm\": keine Zahl"},
        {with({"--depth", ""}, SEVEN), "--depth \"\": keine Zahl"},
        // What is echoed cannot steer the terminal.
        {{"a\nb\x1b[31m", "0", "2", "10", "0", "2", "8"}, "X1 = \"a\\nb\\x1B[31m\": keine Zahl"},
        {{"\xC3\xBC\xE2\x82\xAC", "0", "2", "10", "0", "2", "8"},
         "X1 = \"\xC3\xBC\xE2\x82\xAC\": keine Zahl"},
        {{"1\t\x7f\xc2\x9b\xff", "0", "2", "10", "0", "2", "8"},
         "X1 = \"1\\t\\x7F\\xC2\\x9B\\xFF\": keine Zahl (Zeichen nach der Zahl)"},
        {with({"--format", "x\ry"}, SEVEN),
         "--format x\\ry: unbekanntes Format (text, csv oder json)"},
        {with({"--bad\x1b]0;x\x07"}, SEVEN), "unbekannte Option --bad\\x1B]0;x\\x07"},
        // An abbreviation of several options names them all.
        {with({"--d", "1"}, SEVEN), "mehrdeutige Option --d: --dxf, --dxf-polyline oder --depth"},
        {with({"--f=1"}, SEVEN), "mehrdeutige Option --f: --format oder --feed"},
        // The choice of a solution.
        {with({"--solution", "5.1"}, SEVEN),
         "--solution 5.1: Fall 1 bis 4 und L\xC3\xB6sung 1 oder 2 erwartet, z. B. 3.1"},
        {with({"--solution", "1.3"}, SEVEN),
         "--solution 1.3: Fall 1 bis 4 und L\xC3\xB6sung 1 oder 2 erwartet, z. B. 3.1"},
        {with({"--solution", "3"}, SEVEN),
         "--solution 3: Fall 1 bis 4 und L\xC3\xB6sung 1 oder 2 erwartet, z. B. 3.1"},
        {with({"--gcode", "k.nc"}, SEVEN),
         "--gcode braucht --solution K.S oder --profile K: der G-Code f\xC3\xA4hrt die Kontur "
         "einer L\xC3\xB6sung oder das Profil eines Falls ab"},
        {with({"--dxf-polyline", "--svg", "k.svg"}, SEVEN),
         "--dxf-polyline braucht --dxf DATEI: es schreibt die Konturen der DXF-Zeichnung als "
         "Polylinien"},
        // The choice of a case's profile.
        {with({"--profile", "0"}, SEVEN), "--profile 0: Fall 1 bis 4 erwartet, z. B. 2"},
        {with({"--profile", "1.1"}, SEVEN), "--profile 1.1: Fall 1 bis 4 erwartet, z. B. 2"},
        {with({"--solution", "1.1", "--profile", "1"}, SEVEN),
         "--profile und --solution zugleich: das Profil eines Falls umfasst beide "
         "L\xC3\xB6sungen, --solution nur eine"},
        {with({"--profile", "1", "--side", "left"}, SEVEN),
         "--side: links oder rechts gibt es nur bei der Kontur einer L\xC3\xB6sung, nicht bei "
         "--profile"},
        {{"--batch", "-", "--profile", "1"},
         "--profile: kein Profil mit --batch (nur mit den Werten auf der Befehlszeile)"},
        {with({"--feed", "0"}, SEVEN),
         "--feed: der Vorschub muss gr\xC3\xB6\xC3\x9F"
         "er als 0 sein"},
        {with({"--safe-z", "-1", "--depth", "-1"}, SEVEN),
         "--safe-z: die sichere H\xC3\xB6he muss \xC3\xBC"
         "ber der Tiefe (--depth) liegen"},
        // Numbers are checked as the program writes them: no text beyond
        // 1e9, no feed that rounds to 0, no safe height that rounds onto the depth.
        {with({"--safe-z", "1e15"}, SEVEN), beyond("--safe-z \"1e15\"")},
        {with({"--depth", "-1e20"}, SEVEN), beyond("--depth \"-1e20\"")},
        {with({"--feed", "1e308"}, SEVEN), beyond("--feed \"1e308\"")},
        {with({"--feed", "0.00004"}, SEVEN),
         "--feed: der Vorschub muss gr\xC3\xB6\xC3\x9F"
         "er als 0 sein"},
        {with({"--safe-z", "0.00004"}, SEVEN),
         "--safe-z: die sichere H\xC3\xB6he muss \xC3\xBC"
         "ber der Tiefe (--depth) liegen"},
        {with({"--safe-z", "-1.00004", "--depth", "-1"}, SEVEN),
         "--safe-z: die sichere H\xC3\xB6he muss \xC3\xBC"
         "ber der Tiefe (--depth) liegen"},
        // The machining options.
        {with({"--tool", "0"}, SEVEN),
         "--tool \"0\": eine Werkzeugnummer ist eine ganze Zahl ab 1"},
        {with({"--tool", "2.5"}, SEVEN),
         "--tool \"2.5\": eine Werkzeugnummer ist eine ganze Zahl ab 1"},
        {with({"--spindle", "0.4"}, SEVEN),
         "--spindle \"0.4\": muss gr\xC3\xB6\xC3\x9F"
         "er als 0 sein (wie geschrieben)"},
        {with({"--plunge-feed", "0.00004"}, SEVEN),
         "--plunge-feed \"0.00004\": muss gr\xC3\xB6\xC3\x9F"
         "er als 0 sein (wie geschrieben)"},
        {with({"--tool-diameter", "-3"}, SEVEN), "--tool-diameter \"-3\": darf nicht negativ sein"},
        {with({"--lead", "1e10"}, SEVEN), beyond("--lead \"1e10\"")},
        {with({"--step-down", "0.0001", "--depth", "-1"}, SEVEN),
         "--step-down: 10000 Durchg\xC3\xA4nge bis zur Tiefe, h\xC3\xB6"
         "chstens 1000"},
        {with({"--side", "up"}, SEVEN),
         "--side up: unbekannte Seite (on, left, right, outside oder inside)"},
        {with({"--units", "cm"}, SEVEN), "--units cm: unbekannte Einheit (mm oder inch)"},
        {with({"--solution", "1.1", "--side", "outside"}, SEVEN),
         "--side: au\xC3\x9F"
         "en oder innen gibt es nur beim Profil eines Falls, nicht bei --solution"},
        // The batch takes its values from its file and writes no drawings.
        {{"--batch", "-", "--svg", "k.svg"},
         "--svg: keine Zeichnungen mit --batch (nur text, csv oder json)"},
        {{"--batch", "-", "--solution", "1.1", "--gcode", "k.nc"},
         "--gcode: keine Zeichnungen mit --batch (nur text, csv oder json)"},
        {with({"--batch", "in.csv"}, SEVEN),
         "--batch: die Werte stehen in der Datei, nicht auf der Befehlszeile (\"0\")"},
        {{"--batch", ""}, "--batch: Dateiname fehlt"},
        // Two outputs into one file.
        {with({"--dxf", "k.dxf", "--svg", "./k.dxf"}, SEVEN),
         "--dxf und --svg nennen dieselbe Datei: ./k.dxf"},
        {with({"--solution", "1.1", "--svg", "./k.nc", "--gcode", "k.nc"}, SEVEN),
         "--svg und --gcode nennen dieselbe Datei: k.nc"},
    };
    for (const Refusal& refusal_case : refusals) {
        std::string shown;
        // Brackets around each argument keep an empty one visible in a failure report, as in "
        // [--batch] []".
        for (const std::string& a : refusal_case.arguments)
            shown += " [" + a + "]";
        SCOPED_TRACE(shown);
        // The whole text is compared. A line that is wrongly accepted yields the empty string and
        // fails here too.
        EXPECT_EQ(refusal(refusal_case.arguments), refusal_case.message);
    }
}

// The same file is found through a link to its folder and through a hard
// link, where the names alone differ.
TEST(CalcArgs, TwoNamesOfOneFileAreTheSameFile) {
    // Only the parser runs in this test, but the links and one of the files must really exist,
    // because names alone cannot show that two paths meet.
    const fs::path dir = testing::fresh_scratch_folder("calc-args-same-file");
    fs::create_directory(dir / "real");
    fs::create_directory_symlink(dir / "real", dir / "link");
    // The file has to exist before a hard link to it can be made. The temporary stream closes at
    // the end of the statement, so the text is written by then.
    std::ofstream(dir / "real" / "k.svg") << "old";
    fs::create_hard_link(dir / "real" / "k.svg", dir / "hard.svg");
    const std::string real = (dir / "real" / "k.svg").string();
    for (const fs::path& other : {dir / "link" / "k.svg", dir / "hard.svg"}) {
        SCOPED_TRACE(other);
        // Any refusal will do, since the message would contain the path of the scratch folder.
        EXPECT_NE(refusal(with({"--dxf", other.string(), "--svg", real}, SEVEN)), "");
    }
    // A new file named through the link is the file named directly.
    EXPECT_NE(refusal(with({"--dxf", (dir / "link" / "new.dxf").string(), "--svg",
                            (dir / "real" / "new.dxf").string()},
                           SEVEN)),
              "");
    // The counterpart: two different files in one folder are accepted, so the comparison does not
    // simply refuse whatever shares a folder.
    EXPECT_EQ(refusal(with({"--dxf", (dir / "real" / "k.dxf").string(), "--svg", real}, SEVEN)),
              "");
    // A link to a file not yet written leads to that file.
    fs::create_symlink("out.dxf", dir / "link.dxf");
    // The link holds the relative target "out.dxf", which is resolved from the link's own folder.
    // Its target does not exist yet, so the two names cannot be matched by looking up an existing
    // file.
    EXPECT_NE(
        refusal(with({"--dxf", (dir / "link.dxf").string(), "--svg", (dir / "out.dxf").string()},
                     SEVEN)),
        "");
    // ".." after a link to a folder leads to that folder's parent, as the
    // kernel goes: dl/../k.dxf is x/k.dxf, not k.dxf.
    fs::create_directories(dir / "x" / "sub");
    fs::create_directory_symlink(dir / "x" / "sub", dir / "dl");
    const std::string through_link = (dir / "dl").string() + "/../k.dxf";
    EXPECT_NE(
        refusal(with({"--dxf", (dir / "x" / "k.dxf").string(), "--svg", through_link}, SEVEN)), "");
    // Shortening "dl/.." as text would turn the path into k.dxf in the scratch folder. That would
    // refuse this harmless pair and accept the clashing one above, so both directions are checked.
    EXPECT_EQ(refusal(with({"--dxf", (dir / "k.dxf").string(), "--svg", through_link}, SEVEN)), "");
}

}  // namespace
}  // namespace kontur
