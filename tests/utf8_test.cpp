/*
 * Feeds literal byte strings to decode_utf8 and single code points to append_utf8 and compares
 * both with values written out by hand, so neither direction relies on the other being right.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace kontur {
namespace {

TEST(DecodeUtf8, WellFormedCharactersAndEveryKindOfBadByte) {
    const struct {
        const char* what;
        // A hex escape takes in every hex digit after it, so a literal is split where such a
        // character follows, as in "\xC3" "A".
        std::string text;
        // Bytes of the first character only: "Ab" gives 1. A bad sequence also gives 1, however
        // many bytes follow.
        std::size_t length;
        long code_point;
    } cases[] = {
        {"ASCII", "Ab", 1, 'A'},
        {"two bytes", "\xC3\xBC!", 2, 0xFC},
        {"three bytes", "\xE2\x95\x94", 3, 0x2554},
        {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600},
        {"stray continuation byte", "\xBC", 1, -1},
        {"cut short", "\xE2\x95", 1, -1},
        {"second byte no continuation",
         "\xC3"
         "A",
         1, -1},
        {"overlong two bytes", "\xC0\xAF", 1, -1},
        {"overlong three bytes", "\xE0\x80\xAF", 1, -1},
        {"surrogate", "\xED\xA0\x80", 1, -1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 1, -1},
        {"no lead byte at all", "\xFF", 1, -1},
    };
    for (const auto& c : cases) {
        const Utf8Character character = decode_utf8(c.text);
        EXPECT_EQ(character.length, c.length) << c.what;
        EXPECT_EQ(character.code_point, c.code_point) << c.what;
    }
}

TEST(AppendUtf8, WritesOneTwoAndThreeByteForms) {
    std::string out;
    for (const char32_t u : {U'A', U'\u00FC', U'\u2554'})
        append_utf8(out, u);
    EXPECT_EQ(out, "A\xC3\xBC\xE2\x95\x94");
}

}  // namespace
}  // namespace kontur
