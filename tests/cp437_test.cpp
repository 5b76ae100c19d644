// Code page 437 and UTF-8: every screen test reads text back through these.
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "screen/screen.h"

namespace kontur {
namespace {

std::string code(int c) {
    return std::string(1, static_cast<char>(c));
}

TEST(CodePage437, EveryPrintableCodeGoesToUtf8AndBack) {
    std::set<std::string> seen;
    std::string all;
    for (int c = 32; c < 256; ++c) {
        const std::string utf8 = cp437_to_utf8(code(c));
        EXPECT_EQ(utf8_to_cp437(utf8), code(c)) << c;
        EXPECT_TRUE(seen.insert(utf8).second) << c << " reads like an earlier code";
        EXPECT_EQ(cp437_code_of(c == 0xFF ? 0xA0 : CP437_TO_UNICODE[c]), c) << c;
        all += code(c);
    }
    // Also as one string, so that a multi-byte sequence never swallows its neighbour.
    EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(all)), all);
}

TEST(CodePage437, ProgramCharactersAndControlCodes) {
    const struct {
        int code;
        const char* utf8;
    } rows[] = {
        {0x84, "\xC3\xA4"},      // ä
        {0x94, "\xC3\xB6"},      // ö
        {0x81, "\xC3\xBC"},      // ü
        {0x8E, "\xC3\x84"},      // Ä
        {0x99, "\xC3\x96"},      // Ö
        {0x9A, "\xC3\x9C"},      // Ü
        {0xE1, "\xC3\x9F"},      // ß
        {0xF8, "\xC2\xB0"},      // °
        {0xF1, "\xC2\xB1"},      // ±
        {0xF9, "\xE2\x88\x99"},  // ∙
        {0xC9, "\xE2\x95\x94"},  // ╔
        {0xCD, "\xE2\x95\x90"},  // ═
        {0xDA, "\xE2\x94\x8C"},  // ┌
        {0x7F, "\xE2\x8C\x82"},  // ⌂
        {0xFF, "\xC2\xA0"},      // the no-break blank
        {0x00, " "},             // control codes read back as blanks
        {0x0D, " "},
        {0x1F, " "},
    };
    for (const auto& row : rows)
        EXPECT_EQ(cp437_to_utf8(code(row.code)), row.utf8) << row.code;
    // Greek beta is typed as the sharp s it looks like.
    EXPECT_EQ(utf8_to_cp437("\xCE\xB2"), code(0xE1));
}

}  // namespace
}  // namespace kontur
