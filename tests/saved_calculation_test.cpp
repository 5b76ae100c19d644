// Saving a calculation as the window's Ctrl+S does: the names, never replacing
// an earlier save, the files' contents, and a folder that cannot take them.
#include "platform/sdl/saved_calculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "files/file_output.h"
#include "support/example_input.h"
#include "support/full_disk.h"
#include "support/german_messages.h"
#include "support/scratch.h"

namespace kontur {
namespace {

// The messages are checked in their German wording.
const auto* const GERMAN = ::testing::AddGlobalTestEnvironment(new testing::GermanMessages);

namespace fs = std::filesystem;

// Checks how a save is named and what it writes, using fixed times and scratch folders, so nothing
// depends on the clock or on earlier runs. local_time builds the times in the form std::tm wants,
// with years counted from 1900 and months from 0: January 2026 becomes 126 and 0. The tests cover
// the plain name, the search for a free one, the files written, and the error for a missing
// folder.
std::tm local_time(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
    t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
    return t;
}

// Reads in binary mode so that the comparison is byte for byte. A file that cannot be opened gives
// an empty string, just like an empty file.
std::string contents_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SavedCalculation, NamesHoldTheDateAndTimeWithLeadingZeros) {
    EXPECT_EQ(save_name(local_time(2026, 1, 2, 3, 4, 5)), "kontur-20260102-030405");
    EXPECT_EQ(save_name(local_time(1999, 12, 31, 23, 59, 59)), "kontur-19991231-235959");
}

// A second save within the same second gets a name of its own, whichever of
// the four files of the first one is there (a dangling link included).
TEST(SavedCalculation, ANewSaveNeverTakesTheNameOfAnEarlierOne) {
    const fs::path folder = testing::fresh_scratch_folder("saved_names");
    const std::tm when = local_time(2026, 12, 24, 23, 0, 1);
    const std::string base = (folder / "kontur-20261224-230001").string();
    EXPECT_EQ(free_save_stem(folder.string(), when), base);
    // One file of the earlier save is enough to take its name, and the numbering then starts at 2.
    std::ofstream(base + ".png") << "x";
    EXPECT_EQ(free_save_stem(folder.string(), when), base + "-2");
    // The link's target does not exist, so a check that follows links would call this name free.
    // The expected -3 requires the link itself to count.
    fs::create_symlink(folder / "nowhere", base + "-2.json");
    EXPECT_EQ(free_save_stem(folder.string(), when), base + "-3");
}

TEST(SavedCalculation, WritesWhatKonturCalcWritesAndTheScreen) {
    const fs::path folder = testing::fresh_scratch_folder("saved_files");
    const Calculation calculation = calculate(testing::four_case_input(), 1);
    const std::string stem = (folder / "k").string();
    const std::vector<std::string> written = save_calculation(calculation, "PNG bytes", stem);
    ASSERT_EQ(written, (std::vector<std::string>{stem + ".dxf", stem + ".svg", stem + ".json",
                                                 stem + ".png"}));
    // The expected texts are produced anew from the same calculation, so this also needs the
    // output to be the same each time.
    const CalculationFiles files = calculation_files(calculation);
    EXPECT_EQ(contents_of(stem + ".dxf"), files.dxf);
    EXPECT_EQ(contents_of(stem + ".svg"), files.svg);
    EXPECT_EQ(contents_of(stem + ".json"), files.json);
    EXPECT_EQ(contents_of(stem + ".png"), "PNG bytes");
}

TEST(SavedCalculation, AFolderThatCannotTakeTheFilesIsNamedInTheError) {
    // Only the parent folder is created; the last part of the path is left absent.
    const fs::path folder = testing::fresh_scratch_folder("saved_missing") / "missing";
    const Calculation calculation = calculate(testing::four_case_input(), 0);
    try {
        save_calculation(calculation, "", (folder / "k").string());
        FAIL() << "saved into a folder that does not exist";
    } catch (const FileWriteError& error) {
        // The .dxf file is the first in the list of written files, so it is the one the error has
        // to name, with its full path.
        EXPECT_NE(std::string(error.what()).find((folder / "k.dxf").string()), std::string::npos)
            << error.what();
    }
}

// A save that runs out of room half-way (a file size limit stands in for a
// full disk) leaves none of its files and names the one that failed.
TEST(SavedCalculation, ASaveThatCannotWriteAllItsFilesLeavesNone) {
    const fs::path folder = testing::fresh_scratch_folder("saved_half");
    const Calculation calculation = calculate(testing::four_case_input(), 0);
    const CalculationFiles files = calculation_files(calculation);
    const std::size_t limit = std::max({files.dxf.size(), files.svg.size(), files.json.size()});
    const std::string png(limit + 4096, 'p');
    const std::string message = testing::write_error_with_room_for(
        limit, [&] { save_calculation(calculation, png, (folder / "k").string()); });
    EXPECT_EQ(message, (folder / "k.png").string() + ": kann nicht geschrieben werden (" +
                           std::strerror(EFBIG) + ")");
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace kontur
