/*
 * Exercises text drawing from a glyph table and the loading of that table from a file. The drawing
 * tests take the built font or put hand-made images into single slots, draw on a blank screen and
 * compare pixels, whole pictures or the returned pen position. The FontFiles tests write files
 * with a chosen header and length into a folder of their own, then check the table, the error text
 * or which candidate file is picked. The last test starts the replay tool as a separate process to
 * see how it ends when no font can be loaded.
 */
#include "font/glyph_font.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "font/detail/glyph_font.h"
#include "font/image_format.h"
#include "support/pictures.h"
#include "support/process.h"
#include "support/scratch.h"

namespace kontur {
namespace {

namespace fs = std::filesystem;
using testing::BlankScreen;
using testing::count_attribute;

// Puts an image into the slot of code: one string per row, '.' for attribute 0
// and a hex digit for an attribute. The size fields announce the rows as given;
// of an image larger than the slot holds (more than 8 wide or 6 high) only what
// fits is written.
void set_slot(GlyphFont& font, int code, const std::vector<std::string>& rows) {
    // Slots follow each other in code order from code 33, 28 bytes apiece, so 'X' (88) starts at
    // byte 55 * 28 = 1540. The code must be within 33 to 156, or the span leaves the table.
    const std::span<std::uint8_t> slot(
        font.table.data() + (code - GLYPH_FIRST_CODE) * GLYPH_SLOT_BYTES, GLYPH_SLOT_BYTES);
    // Clearing first keeps pixels of an earlier image from showing through and leaves zeros behind
    // a smaller one.
    std::fill(slot.begin(), slot.end(), 0);
    // The width comes from the first row alone, so the other rows must be at least as long; a
    // shorter one would be read past its end below.
    const ImageSize size{rows.empty() ? 0 : static_cast<int>(rows[0].size()),
                         static_cast<int>(rows.size())};
    write_image_size(slot, size);
    for (int r = 0; r < size.height; ++r) {
        for (int c = 0; c < size.width; ++c) {
            const char ch = rows[r][c];
            // Base 16 turns 'F' into 15; a character that is neither '.' nor a hex digit makes
            // stoi throw.
            const int attribute = ch == '.' ? 0 : std::stoi(std::string(1, ch), nullptr, 16);
            add_image_attribute(slot, size, r, c, attribute);
        }
    }
    // This has to come last, once size and pixels are complete in the table; a decode before the
    // loop would work on a blank image.
    decode_glyph_images(font);
}

// A slot's image combined with the screen pixel by pixel, read straight from
// the slot's bytes.
void put_slot_image(Screen& screen, int left, int top, std::span<const std::uint8_t> slot) {
    const ImageSize size = image_size(slot);
    for (int row = 0; row < size.height; ++row)
        for (int column = 0; column < size.width; ++column) {
            const auto attribute =
                static_cast<std::uint8_t>(image_attribute(slot, size, row, column));
            // Exclusive or with attribute 0 changes nothing, so the background of a glyph stays
            // transparent.
            screen.xor_block(left + column, top + row, 1, 1, &attribute, 1);
        }
}

// draw_text moves the x it is given, and x is this function's own copy, so the return value is the
// pen position after the last character while the caller's value stays as it was.
float draw(Screen& screen, const GlyphFont& font, float x, float y, std::string_view text,
           float underline = 0, float background = 0) {
    draw_text(screen, font, x, y, underline, background, text);
    return x;
}

TEST(DrawText, WritesOneGlyphPerCharacterOnASixPixelPitch) {
    const GlyphFont& font = testing::built_font();
    BlankScreen drawn, expected;
    // Two characters of 6 pixels move the pen from 100 to 112, and the second glyph starts at 106.
    EXPECT_EQ(draw(drawn.screen(), font, 100, 50, "M1"), 112);
    put_slot_image(expected.screen(), 100, 50, font.slot('M'));
    put_slot_image(expected.screen(), 106, 50, font.slot('1'));
    EXPECT_EQ(drawn.picture(), expected.picture());
    // Two blank pictures would also be equal; this makes sure something was drawn.
    EXPECT_GT(count_attribute(drawn.screen(), 15), 0);
}

TEST(DrawText, CharactersWithoutAGlyphOnlyAdvanceThePen) {
    const GlyphFont& font = testing::built_font();
    const struct {
        std::string text;
        float pen;
    } cases[] = {{"", 100}, {" ", 106}, {"\x01\x1F", 112}, {"\x9D\xFF\xE1", 118}};
    // Each character costs 6 pixels whether it has a glyph or not. The texts lie on both sides of
    // the table: space and the control codes are below 33, and 0x9D is 157, the first code after
    // the last slot.
    for (const auto& c : cases) {
        BlankScreen b;
        // The length is printed instead of the text, which contains unprintable characters.
        EXPECT_EQ(draw(b.screen(), font, 100, 50, c.text), c.pen) << c.text.size();
        EXPECT_EQ(count_attribute(b.screen(), 0), SCREEN_WIDTH * SCREEN_HEIGHT);
    }
}

TEST(DrawText, UnderlineExactlyOneRunsUnderTheWholeString) {
    const GlyphFont& font = testing::built_font();
    BlankScreen underlined;
    draw(underlined.screen(), font, 100, 50, "a b", 1);
    // The line sits 6 pixels below the top of the text and sticks out one pixel to the left of the
    // first cell and one past the pen: three characters end at 118, so it covers 99 to 119, which
    // is 21 pixels. The gap at the space is underlined too.
    for (int x = 95; x <= 125; ++x)
        EXPECT_EQ(underlined.screen().pixel_at(x, 56), x >= 99 && x <= 119 ? 7 : 0) << x;
    EXPECT_EQ(count_attribute(underlined.screen(), 7), 21);
    BlankScreen plain;
    draw(plain.screen(), font, 100, 50, "a b");
    // Only the exact value 1 switches the line on; other values give the same picture as no
    // underline.
    for (float underline : {0.0f, 0.5f, 2.0f, -1.0f}) {
        BlankScreen b;
        draw(b.screen(), font, 100, 50, "a b", underline);
        EXPECT_EQ(b.picture(), plain.picture()) << underline;
    }
}

TEST(DrawText, BackgroundFillsEachCellBeforeItsGlyph) {
    GlyphFont font;
    set_slot(font, 'X', {"F...F", ".F.F.", "..F..", ".F.F.", "F...F"});
    BlankScreen b;
    draw(b.screen(), font, 100, 50, "X", 0, 3);
    for (int y = 48; y <= 57; ++y) {
        for (int x = 97; x <= 110; ++x) {
            // The filled cell is wider than the pitch: from one pixel left of the pen to 7 right
            // of it, and 6 rows high. The loops run past it on all sides to catch a fill that
            // spreads.
            const bool cell = x >= 99 && x <= 107 && y >= 50 && y <= 55;
            const int dx = x - 100, dy = y - 50;
            const bool glyph = dx >= 0 && dx < 5 && dy >= 0 && dy < 5 && (dx == dy || dx == 4 - dy);
            // The glyph is combined with the fill by exclusive or, so attribute 15 over 3 shows as
            // 12, not 15. This is why the fill has to come before the glyph.
            EXPECT_EQ(b.screen().pixel_at(x, y), glyph ? 12 : cell ? 3 : 0) << x << "," << y;
        }
    }
    // Fractional colours round halves to even; 0 and below fill nothing.
    const struct {
        float background;
        int fill;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {0, 0}, {-1, 0}, {0.4f, 0}};
    for (const auto& c : cases) {
        BlankScreen filled;
        // A space has no glyph, so the pixels show the fill alone, which also proves that such
        // characters get their background.
        draw(filled.screen(), font, 100, 50, " ", 0, c.background);
        EXPECT_EQ(filled.screen().pixel_at(99, 50), c.fill) << c.background;
        EXPECT_EQ(filled.screen().pixel_at(107, 55), c.fill) << c.background;
    }
}

TEST(DrawText, DrawingAStringTwiceRestoresTheScreen) {
    const GlyphFont& font = testing::built_font();
    BlankScreen b;
    // Sixteen bands of 40 pixels, one per attribute, cover the width. The 23 characters starting
    // at x = 3 cross several of them, so restoring is tested over different backgrounds.
    for (int k = 0; k < 16; ++k)
        b.screen().fill_box(k * 40, 0, k * 40 + 39, SCREEN_BOTTOM, k);
    const auto before = b.picture();
    const std::string text = "Kontur S1 M6 \x84\x94\x81\x8E\x99\x9A \x9C!~";
    draw(b.screen(), font, 3, 200, text);
    // Without this check a draw_text that drew nothing would pass the final comparison.
    EXPECT_NE(b.picture(), before);
    draw(b.screen(), font, 3, 200, text);
    EXPECT_EQ(b.picture(), before);
}

TEST(DrawText, FirstAndLastCodesUseTheFirstAndLastSlots) {
    GlyphFont font;
    set_slot(font, 33, {"F"});
    // Code 156 is the last slot: (156 - 33) * 28 = 3444, and 28 more bytes end the table at 3472.
    set_slot(font, 156, {".....", ".....", ".....", ".....", "....9"});
    BlankScreen b;
    draw(b.screen(), font, 10, 10, "!\x9C");
    EXPECT_EQ(b.screen().pixel_at(10, 10), 15);
    // The second character starts at 16, and its only pixel is 4 to the right and 4 down, at (20,
    // 14).
    EXPECT_EQ(b.screen().pixel_at(20, 14), 9);
    EXPECT_EQ(count_attribute(b.screen(), 0), SCREEN_WIDTH * SCREEN_HEIGHT - 2);
    // The other slots are empty and draw nothing.
    BlankScreen empty;
    EXPECT_EQ(draw(empty.screen(), font, 10, 10, "\"A\x9B"), 28);
    EXPECT_EQ(count_attribute(empty.screen(), 0), SCREEN_WIDTH * SCREEN_HEIGHT);
}

// The fault the font fuzzer found: size fields that announce more image bytes
// than the slot's 28 must not make drawing read past the slot.
TEST(DrawText, ASlotAnnouncingMorePixelsThanItHoldsDrawsNothing) {
    // Attributes up to 15 need four bits, so 8 by 6 pixels take 24 of the 28 bytes and leave 4 for
    // the size. At 8 by 7 the pixels alone would fill all 28.
    const struct {
        const char* what;
        std::vector<std::string> rows;
        bool drawn;
    } cases[] = {
        {"8 wide and 6 high: the slot exactly", std::vector<std::string>(6, "FFFFFFFF"), true},
        {"9 wide: two bytes a row", std::vector<std::string>(5, "FFFFFFFFF"), false},
        {"8 wide and 7 high", std::vector<std::string>(7, "FFFFFFFF"), false},
    };
    for (const auto& c : cases) {
        GlyphFont font;
        set_slot(font, 'X', c.rows);
        BlankScreen b;
        // The pen advances even when the image is refused, so the rest of a string keeps its
        // place.
        EXPECT_EQ(draw(b.screen(), font, 100, 50, "X"), 106) << c.what;
        EXPECT_EQ(count_attribute(b.screen(), 0) < SCREEN_WIDTH * SCREEN_HEIGHT, c.drawn) << c.what;
    }
}

TEST(DrawText, GlyphsThatWouldLeaveTheScreenAreLeftOut) {
    GlyphFont font;
    set_slot(font, '#', {"FFFFF", "FFFFF", "FFFFF", "FFFFF", "FFFFF"});
    // Glyphs are drawn whole or not at all. At (635, 475) the 5 by 5 image just reaches the last
    // column and row; at x = 636 four columns would still fit, yet nothing appears. A y of -0.6
    // counts as above the screen, and 1e30 covers a position too large for an int.
    const struct {
        float x, y;
        int drawn;
    } cases[] = {{635, 475, 25}, {636, 100, 0},   {100, 476, 0},
                 {-1, 100, 0},   {100, -0.6f, 0}, {1e30f, 100, 0}};
    for (const auto& c : cases) {
        BlankScreen b;
        EXPECT_NO_THROW(draw(b.screen(), font, c.x, c.y, "#")) << c.x << "," << c.y;
        EXPECT_EQ(count_attribute(b.screen(), 15), c.drawn) << c.x << "," << c.y;
    }
}

// --- Loading --------------------------------------------------------------------

struct FontFiles : ::testing::Test {
    fs::path dir;
    // One folder per test: ctest runs the tests of this fixture at the same time.
    void SetUp() override {
        dir = kontur::testing::fresh_scratch_folder(
            std::string("glyph-font-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Removes the folder with whatever the test left in it, FIFOs included.
    void TearDown() override { fs::remove_all(dir); }

    // A file: the header with signature and length, then data_bytes bytes of
    // a pattern that differs from slot to slot.
    fs::path write(const std::string& name, std::uint8_t signature, int length, int data_bytes) {
        std::vector<std::uint8_t> bytes = {signature,
                                           0x00,
                                           0xA0,
                                           0x34,
                                           0x12,
                                           static_cast<std::uint8_t>(length & 0xFF),
                                           static_cast<std::uint8_t>(length >> 8)};
        for (int i = 0; i < data_bytes; ++i)
            bytes.push_back(pattern(i));
        const fs::path file = dir / name;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before its path is returned.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    // The i / 251 term breaks the repetition every 256 bytes: byte 44 gives 52, while byte 300
    // gives 53. Data loaded at a wrong offset is therefore noticed.
    static std::uint8_t pattern(int i) { return static_cast<std::uint8_t>(i * 7 + i / 251); }

    // Gives the message of a refused load, or an empty string when loading succeeds. Other
    // exception types pass through and fail the test.
    static std::string load_error(const fs::path& file) {
        GlyphFont font;
        try {
            load_glyph_font(font, file);
        } catch (const FontLoadError& error) {
            return error.what();
        }
        return "";
    }
};

TEST_F(FontFiles, CompleteFilesLoadTheWholeTable) {
    // 3472 bytes are the full table of 124 slots. Data beyond the announced length is ignored, and
    // so is whatever a longer file holds beyond the table.
    const struct {
        const char* name;
        int length, data_bytes;
    } cases[] = {{"complete", 3472, 3472}, {"extra", 3472, 3600}, {"long", 4000, 4000}};
    for (const auto& c : cases) {
        GlyphFont font;
        load_glyph_font(font, write(c.name, 0xFD, c.length, c.data_bytes));
        for (int i = 0; i < GLYPH_TABLE_BYTES; ++i)
            ASSERT_EQ(font.table[i], pattern(i)) << c.name << " byte " << i;
    }
}

TEST_F(FontFiles, AShortLengthFillsOnlyTheFirstSlots) {
    GlyphFont font;
    set_slot(font, 40, {"F"});  // whatever was there before the load goes
    load_glyph_font(font, write("one", 0xFD, 28, 28));
    // Length 28 is exactly one slot. The image placed at code 40 lay in bytes 196 to 223, so a
    // load that left the remainder alone would be caught here.
    for (int i = 0; i < GLYPH_TABLE_BYTES; ++i)
        ASSERT_EQ(font.table[i], i < 28 ? pattern(i) : 0) << i;
}

TEST_F(FontFiles, BadFilesAreRefusedNamingTheFileAndTheCause) {
    // One wrong signature and two files that end too early. The last has 3471 bytes, a single byte
    // less than the table needs, although its header promises 4000.
    const struct {
        const char* name;
        std::uint8_t signature;
        int length, data_bytes;
        const char* cause;
    } cases[] = {
        {"signature", 0xFE, 3472, 3472, "Bad file mode"},
        {"short", 0xFD, 3472, 3000, "Bad file mode"},
        {"long-and-short", 0xFD, 4000, 3471, "Bad file mode"},
    };
    for (const auto& c : cases) {
        // The case name doubles as the file name, so the search for it in the message checks that
        // the file is named.
        const std::string message = load_error(write(c.name, c.signature, c.length, c.data_bytes));
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
        EXPECT_NE(message.find(c.name), std::string::npos) << message;
    }
    // Fewer than the seven header bytes.
    const fs::path header = dir / "header";
    // The explicit count of 3 is needed because the text contains zero bytes, where a plain string
    // would end.
    std::ofstream(header, std::ios::binary).write("\xFD\x00\x00", 3);
    EXPECT_NE(load_error(header).find("Bad file mode"), std::string::npos);
    const fs::path empty = dir / "empty";
    std::ofstream(empty, std::ios::binary).flush();
    EXPECT_NE(load_error(empty).find("Bad file mode"), std::string::npos);
    const std::string missing = load_error(dir / "ALPHAW.WRT");
    EXPECT_NE(missing.find("ALPHAW.WRT"), std::string::npos) << missing;
    EXPECT_NE(missing.find("not found"), std::string::npos) << missing;
}

TEST_F(FontFiles, AFailedLoadLeavesTheTableAsItWas) {
    GlyphFont font;
    load_glyph_font(font, write("good", 0xFD, 3472, 3472));
    const auto before = font.table;
    // The header of this file is valid and only the data is too short, so the failure comes after
    // the header was accepted. The old table must survive even then.
    EXPECT_THROW(load_glyph_font(font, write("bad", 0xFD, 3472, 100)), FontLoadError);
    EXPECT_EQ(font.table, before);
}

TEST_F(FontFiles, TheProgramLooksInTheCurrentFolderThenNextToItself) {
    const fs::path here = dir / "here", beside = dir / "beside";
    fs::create_directories(here);
    fs::create_directories(beside);
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process, so it is changed only for the two searches
    // and put back before the expectations.
    fs::current_path(here);
    // A single byte is enough, because the search picks a file without judging its content.
    std::ofstream(beside / "ALPHAW.WRT").put('x');
    const std::string found_beside = find_glyph_font_file(glyph_font_candidates(beside));
    std::ofstream(here / "ALPHAW.WRT").put('x');
    // Both files exist by now, so this shows the order: the current folder wins, and its candidate
    // is a bare relative name.
    const std::string found_here = find_glyph_font_file(glyph_font_candidates(beside));
    fs::current_path(previous);
    EXPECT_EQ(found_beside, (beside / "ALPHAW.WRT").string());
    EXPECT_EQ(found_here, "ALPHAW.WRT");
}

// What is not a regular file is never opened, so it cannot block; a regular
// file further down the list is taken instead, and without one the first thing
// found is refused. Nothing at all is "File not found", naming the folders.
TEST_F(FontFiles, OnlyARegularFileIsOpened) {
    const fs::path first = dir / "first", second = dir / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    const std::vector<std::string> candidates = {first / "ALPHAW.WRT", second / "ALPHAW.WRT"};
    // Each call starts with a fresh font and returns the error text, empty on success, so the same
    // candidates can be tried again as the files change.
    const auto load_message = [&candidates] {
        GlyphFont font;
        try {
            load_first_glyph_font(font, candidates);
        } catch (const FontLoadError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    const std::string nothing = load_message();
    EXPECT_NE(nothing.find("File not found"), std::string::npos) << nothing;
    EXPECT_NE(nothing.find(first.string() + ", " + second.string()), std::string::npos) << nothing;

    // Opening a FIFO for reading normally waits for a writer, so a loader that opened it would
    // hang here rather than fail.
    ASSERT_EQ(mkfifo(candidates[0].c_str(), 0600), 0);
    const std::string fifo = load_message();
    EXPECT_NE(fifo.find(candidates[0] + ": Bad file mode"), std::string::npos) << fifo;
    // With a FIFO first and a directory second there is no regular file at all, and the message
    // must name the first.
    fs::create_directory(candidates[1]);
    EXPECT_NE(load_message().find(candidates[0] + ": Bad file mode"), std::string::npos);
    // The directory has to go before a file of the same name can be written.
    fs::remove(candidates[1]);

    write("second/ALPHAW.WRT", 0xFD, 3472, 3472);
    EXPECT_EQ(load_message(), "");
    if (geteuid() != 0) {  // the superuser reads any file
        fs::permissions(candidates[1], fs::perms::none);
        // An unreadable regular file still counts as the one chosen, so its own error is reported
        // and not that of the FIFO before it.
        EXPECT_EQ(load_message(), candidates[1] + ": Permission denied");
    }
}

// The replay tool, copied into a folder without a usable ALPHAW.WRT, ends at
// start-up with a message and shows nothing; a FIFO of that name is refused
// without waiting for a writer.
TEST_F(FontFiles, AMissingOrUnusableFileEndsStartUpWithStatusOneAndAMessage) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    // Searches just as the copied tool will, with dir both as current folder and as program
    // folder. If a font turns up elsewhere, the start would succeed and the test has nothing to
    // show, so it is skipped.
    const std::string would_use = find_glyph_font_file(glyph_font_candidates(dir));
    fs::current_path(previous);
    if (!would_use.empty())
        GTEST_SKIP() << "an installed font file would be found: " << would_use;
    const fs::path tool = dir / "kontur-replay";
    // The tool also looks next to itself, so it is run from a copy in the empty folder, away from
    // any font beside the built one.
    fs::copy_file(KONTUR_REPLAY, tool);
    std::ofstream(dir / "script.txt") << "shot title\nkey Enter\n";
    const struct {
        const char* what;
        bool fifo;
        std::string message;
    } cases[] = {
        {"nothing", false, "ALPHAW.WRT: File not found; searched ., " + dir.string()},
        {"a FIFO", true, "ALPHAW.WRT: Bad file mode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fifo) {
            ASSERT_EQ(mkfifo((dir / "ALPHAW.WRT").c_str(), 0600), 0);
        }
        // The time limit only keeps a faulty build from hanging the test run.
        const std::string command =
            "cd '" + dir.string() + "' && ./kontur-replay --out . script.txt 2>&1";
        const testing::ProcessResult run = testing::run_process({"sh", "-c", command}, 60);
        const std::string& out = run.out;
        EXPECT_EQ(run.status, 1) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(out.find("shot"), std::string::npos) << out;  // nothing was shown
        EXPECT_FALSE(fs::exists(dir / "title.png"));
    }
}

}  // namespace
}  // namespace kontur
