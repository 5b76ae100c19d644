// Replays every input the fuzzers ever found troublesome, and a few seeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "fuzz/fuzz_inputs.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> cases_in(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::directory_iterator(fs::path(KONTUR_SOURCE_DIR) / "tests" / "fuzz_cases" / folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    return files;
}

TEST(FuzzRegression, KeySequencesNeverFault) {
    for (const fs::path& file : cases_in("session")) {
        const auto outcome =
            kontur::fuzz::run_key_bytes(bytes_of(file), fs::path(KONTUR_BUILD_DIR) / "ALPHAW.WRT");
        EXPECT_EQ(outcome.kind, kontur::RunOutcome::Kind::Exit) << file << ": " << outcome.message;
    }
}

// Every font case either loads, draws every code at the screen's edges and
// carries a session through a result page to its end with E, or is refused at
// start-up; nothing throws.
TEST(FuzzRegression, FontFilesNeverFault) {
    const std::map<std::string, bool> loads = {
        {"crash_oversized_slot", true},  // a slot announcing more pixels than it holds
        {"seed_complete", true},
        {"seed_long_length", false},
        {"seed_short", false},
    };
    const fs::path scratch = kontur::testing::fresh_scratch_folder("fuzz-font") / "font.wrt";
    for (const fs::path& file : cases_in("font")) {
        SCOPED_TRACE(file.filename().string());
        const auto expected = loads.find(file.filename().string());
        ASSERT_NE(expected, loads.end()) << "a new font case needs its row here";
        const std::vector<std::uint8_t> bytes = bytes_of(file);
        bool loaded = false;
        EXPECT_NO_THROW(loaded = kontur::fuzz::run_font_bytes(bytes, scratch));
        EXPECT_EQ(loaded, expected->second);
        EXPECT_FALSE(fs::exists(scratch)) << "the scratch file is left";

        std::ofstream(scratch, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Past the title, the four-case example, its first page, then E.
        const std::string keys = "x0\n0\n2\n10\n0\n2\n8\n\n\n\n\n\n\nE";
        const std::vector<std::uint8_t> session(keys.begin(), keys.end());
        kontur::RunOutcome outcome;
        EXPECT_NO_THROW(outcome = kontur::fuzz::run_key_bytes(session, scratch.string()));
        EXPECT_EQ(outcome.kind, expected->second ? kontur::RunOutcome::Kind::Exit
                                                 : kontur::RunOutcome::Kind::StartFailed)
            << outcome.message;
        fs::remove(scratch);
    }
}

}  // namespace
