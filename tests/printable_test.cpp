// What a message may echo: control characters and the invisible format
// characters escaped, so nothing echoed can steer the terminal, start a line
// or turn the text round it; and the programs' messages echo only that.
#include "files/printable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cli/calc_args.h"
#include "support/process.h"
#include "support/scratch.h"
#include "text/utf8.h"

namespace kontur {
namespace {

namespace fs = std::filesystem;

TEST(Printable, EscapesControlAndInvisibleFormatCharacters) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"plain 12,5 \xC3\xA4\xE2\x82\xAC", "plain 12,5 \xC3\xA4\xE2\x82\xAC"},
        {"a\nb\rc\td\\e", "a\\nb\\rc\\td\\\\e"},
        {"\x1B[31m\x07\x7F", "\\x1B[31m\\x07\\x7F"},
        {"\xC2\x9B"
         "1m",
         "\\xC2\\x9B1m"},            // C1 control
        {"\xFF\xC3", "\\xFF\\xC3"},  // not UTF-8
        {"txt.\xE2\x80\xAE"
         "fdp",
         "txt.\\u202Efdp"},  // right-to-left override
        {"\xEF\xBB\xBFx", "\\uFEFFx"},
        {"\xE2\x80\x8B\xE2\x80\x8F\xE2\x80\xAA\xE2\x81\xA6\xE2\x81\xA9",
         "\\u200B\\u200F\\u202A\\u2066\\u2069"},
        {"\xE2\x80\x8A\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xA5",
         "\xE2\x80\x8A\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xA5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(printable(c.text), c.shown);
    }
}

// Whether text holds a raw control character, an invisible format character
// or a byte that is not UTF-8.
bool holds_raw_character(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Character c = decode_utf8(text.substr(i));
        const long cp = c.code_point;
        if (cp < 0 || cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x200B && cp <= 0x200F) ||
            (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF)
            return true;
        i += c.length;
    }
    return false;
}

// Arguments made of digits, option-like text and the characters a message
// must not show raw, from a fixed seed.
class NastyText {
  public:
    explicit NastyText(unsigned seed) : random_(seed) {}
    // prefix followed by one to six pieces. (Appended to, not "d" + next():
    // GCC 12's Release build wrongly warns about the latter, -Wrestrict.)
    std::string next(std::string prefix = {}) {
        static const std::vector<std::string> PIECES = {"1",
                                                        "-",
                                                        "0,5",
                                                        "--dxf",
                                                        "x",
                                                        "\n",
                                                        "\r",
                                                        "\t",
                                                        "\x1B[2J",
                                                        "\x07",
                                                        "\x7F",
                                                        "\xC2\x85",
                                                        "\xC2\x9B",
                                                        "\xE2\x80\x8B",
                                                        "\xE2\x80\x8E",
                                                        "\xE2\x80\xAE",
                                                        "\xE2\x81\xA7",
                                                        "\xEF\xBB\xBF",
                                                        "\xFF",
                                                        "\xC3",
                                                        "\xC3\xBC",
                                                        "\"",
                                                        "\\"};
        std::string text = std::move(prefix);
        const int count = 1 + static_cast<int>(random_() % 6);
        for (int i = 0; i < count; ++i)
            text += PIECES[random_() % PIECES.size()];
        return text;
    }
    unsigned pick(unsigned n) { return static_cast<unsigned>(random_() % n); }

  private:
    std::mt19937 random_;
};

std::string refusal_of(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "kontur-calc");
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    try {
        parse_calc_args(static_cast<int>(arguments.size()), argv.data());
    } catch (const CalcArgsError& error) {
        return error.what();
    }
    return "";
}

// Every place an argument, a file name or a line of input is echoed, fed
// with the characters a message must not hold raw.
TEST(Printable, NoMessageHoldsARawControlOrFormatCharacter) {
    NastyText nasty(25);
    const std::vector<std::string> seven = {"0", "0", "2", "10", "0", "2", "8"};
    const char* options[] = {"--format", "--mode", "--solution", "--sectors", "--feed", "--batch"};
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::string> arguments = seven;
        const std::string text = nasty.next();
        switch (nasty.pick(3)) {
            case 0:
                arguments[nasty.pick(7)] = text;
                break;
            case 1:
                arguments.insert(arguments.begin(), {options[nasty.pick(6)], text});
                break;
            default:
                arguments.insert(arguments.begin(), "--" + text);
        }
        const std::string message = refusal_of(arguments);
        EXPECT_FALSE(holds_raw_character(message)) << printable(message);
    }

    const fs::path dir = testing::fresh_scratch_folder("printable-messages");
    std::string batch;
    for (int line = 0; line < 200; ++line)
        batch += nasty.next() + "," + nasty.next() + ",2,10,0,2,8\n";
    std::ofstream(dir / "in.csv", std::ios::binary) << batch;
    const testing::ProcessResult lines = testing::run_calc({"--batch", (dir / "in.csv").string()});
    EXPECT_EQ(lines.status, 3);
    std::string without_line_ends = lines.err;
    std::erase(without_line_ends, '\n');
    EXPECT_FALSE(holds_raw_character(without_line_ends)) << printable(lines.err);

    // Each of these says one line.
    std::vector<testing::ProcessResult> runs;
    for (int round = 0; round < 20; ++round) {
        const std::string name = (dir / nasty.next("d")).string();
        runs.push_back(
            testing::run_calc({"--dxf", name + "/k.dxf", "0", "0", "2", "10", "0", "2", "8"}));
        runs.push_back(testing::run_process({KONTUR_REPLAY, name}));
        runs.push_back(testing::run_process({KONTUR_REPLAY, nasty.next("--")}));
    }
    for (const testing::ProcessResult& run : runs) {
        EXPECT_NE(run.status, 0);
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << printable(run.err);
        EXPECT_FALSE(holds_raw_character(run.err.substr(0, run.err.size() - 1)))
            << printable(run.err);
    }
}

}  // namespace
}  // namespace kontur
