// The texts that stand in more than one output (the screen and the exports),
// held once in code page 437 and converted where an output needs UTF-8.
#pragma once

#include <string>

namespace kontur {

// The caption of case case_index (0..3), code page 437: the case views and the
// title screen's example figures write it, the exports name a case with it.
const char* case_caption(int case_index);
// The same caption in UTF-8.
std::string case_caption_utf8(int case_index);

// What the program says when no case has a solution, code page 437.
inline constexpr const char* NO_SOLUTION_TEXT = "Es gibt keine L\x94sung !";
// The same text in UTF-8.
std::string no_solution_text_utf8();

// The four cases in words, with their German captions, and the screen's
// orientation, for the help of the programs (UTF-8, in the user's language).
std::string cases_explained();

}  // namespace kontur
