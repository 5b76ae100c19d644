// Replays every input the fuzzers ever found troublesome, and a few seeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_inputs.h"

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

TEST(FuzzRegression, FontFilesNeverFault) {
    const fs::path scratch = fs::temp_directory_path() / "kontur-font-regression.wrt";
    for (const fs::path& file : cases_in("font")) {
        kontur::fuzz::run_font_bytes(bytes_of(file), scratch);
        EXPECT_FALSE(fs::exists(scratch)) << "the scratch file is left after " << file;
    }
    fs::remove(scratch);
}

}  // namespace
