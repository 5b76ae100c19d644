// Whole-program inputs made from arbitrary bytes, shared by the fuzzers and by
// the regression test that replays what they found.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/program.h"

namespace kontur::fuzz {

// Bytes as keys: 0 followed by a byte is a key without a character (that byte
// its scan code), '\n' is Enter, every other byte the key of that character.
std::vector<std::string> keys_of_bytes(std::span<const std::uint8_t> data);

// Plays the keys through a whole session with the given font file; returns how
// the program ended (the script running out counts as Exit).
RunOutcome run_key_bytes(std::span<const std::uint8_t> data, const std::string& font);

// Loads the bytes as a font file and, when it loads, draws every code with it,
// at the screen's edges too. The scratch file is removed again. Returns whether
// the file loaded.
bool run_font_bytes(std::span<const std::uint8_t> data, const std::string& scratch_file);

}  // namespace kontur::fuzz
