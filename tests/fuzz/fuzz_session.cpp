// libFuzzer target: arbitrary key sequences, special keys included, through a
// whole session. Any fault of the program is a finding.
#include <cstdlib>

#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto outcome = kontur::fuzz::run_key_bytes({data, size}, KONTUR_BUILD_DIR "/ALPHAW.WRT");
    if (outcome.kind != kontur::RunOutcome::Kind::Exit)
        std::abort();
    return 0;
}
