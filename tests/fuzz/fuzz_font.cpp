// libFuzzer target: arbitrary bytes as the glyph font file.
#include <unistd.h>

#include <string>

#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string scratch = "/tmp/kontur-fuzz-font-" + std::to_string(getpid());
    kontur::fuzz::run_font_bytes({data, size}, scratch);
    return 0;
}
