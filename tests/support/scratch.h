// Test support: a scratch folder of one test, inside the build folder, so that
// two builds testing at once (a normal and a sanitizer build, say) never clear
// each other's files.
#pragma once

#include <filesystem>
#include <string>

namespace kontur::testing {

// BUILD/test-scratch/NAME, emptied and made anew.
std::filesystem::path fresh_scratch_folder(const std::string& name);

}  // namespace kontur::testing
