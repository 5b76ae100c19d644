/*
 * Deletes the named folder with its contents before creating it again, so tests sharing a name
 * clear each other's files.
 */
#include "support/scratch.h"

namespace kontur::testing {

std::filesystem::path fresh_scratch_folder(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::path(KONTUR_BUILD_DIR) / "test-scratch" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace kontur::testing
