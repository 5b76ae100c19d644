// The language of the texts outside the screens: the locale's choice, and
// each program's help and refusal of a bad command line in English and German.
#include "language/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/process.h"

namespace kontur {

namespace {

using Environment = std::map<std::string, std::string>;

// The environment that look_up answers from. The locale test replaces it before each call of
// language_of_environment, so the cases run without touching the variables of the test process
// itself.
Environment current;

// Stands in for getenv: a name not in the map gives a null pointer, while a variable set to ""
// gives an empty text, and the cases need both. The pointer leads into the string held by current
// and is good only until current is assigned again.
const char* look_up(const char* name) {
    const auto found = current.find(name);
    return found == current.end() ? nullptr : found->second.c_str();
}

TEST(Language, TheLocaleChoosesAsGettextReadsIt) {
    const struct {
        Environment environment;
        Language language;
    } cases[] = {
        {{}, Language::English},
        {{{"LANG", "de_DE.UTF-8"}}, Language::German},
        {{{"LANG", "de_AT.UTF-8"}}, Language::German},
        {{{"LANG", "fr_FR.UTF-8"}}, Language::English},
        {{{"LANG", "C.UTF-8"}}, Language::English},
        // LC_ALL before LC_MESSAGES before LANG, an empty one not counting.
        {{{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "de_CH.UTF-8"}, {"LANG", "en_US.UTF-8"}},
         Language::German},
        // LANGUAGE before all of them: its first entry that names a language we have.
        {{{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}}, Language::German},
        {{{"LANGUAGE", "en"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LANGUAGE", "fr:de:en"}, {"LANG", "en_US.UTF-8"}}, Language::German},
        {{{"LANGUAGE", "fr"}, {"LANG", "de_DE.UTF-8"}}, Language::German},
        {{{"LANGUAGE", ""}, {"LANG", "de_DE.UTF-8"}}, Language::German},
    };
    for (const auto& c : cases) {
        // Must come before the call below, since look_up takes no environment and reads whatever
        // current holds.
        current = c.environment;
        std::string shown;
        for (const auto& [name, value] : c.environment)
            shown += name + "=" + value + " ";
        EXPECT_EQ(language_of_environment(look_up), c.language) << shown;
    }
}

// Values go in from left to right. A "%" not followed by "s" is plain text, so "100 %s%" with "mm"
// keeps its last sign, and a "%s" left without a value stays as it is.
TEST(Language, FillPutsTheValuesInTheirPlaces) {
    EXPECT_EQ(fill("%s und %s nennen dieselbe Datei: %s", {"--dxf", "--svg", "k"}),
              "--dxf und --svg nennen dieselbe Datei: k");
    EXPECT_EQ(fill("100 %s%", {"mm"}), "100 mm%");
    EXPECT_EQ(fill("%s %s", {"only one"}), "only one %s");
}

// One row per program: how to start it, arguments it has to refuse, and how the refusal begins in
// both languages.
struct Program {
    const char* path;
    // May be empty: for kontur-replay it is the lack of any argument that is refused.
    std::vector<std::string> bad_line;
    const char* english_refusal;
    const char* german_refusal;
};

// The paths are macros that the build has to define. The row for KONTUR_PROGRAM exists only where
// that macro does, so the tests also build without it.
const Program PROGRAMS[] = {
    {KONTUR_CALC,
     {"--bogus"},
     "kontur-calc: unknown option --bogus",
     "kontur-calc: unbekannte Option --bogus"},
    {KONTUR_REPLAY, {}, "kontur-replay: no script given", "kontur-replay: kein Skript angegeben"},
#ifdef KONTUR_PROGRAM
    {KONTUR_PROGRAM,
     {"--bogus"},
     "kontur: unknown option --bogus",
     "kontur: unbekannte Option --bogus"},
#endif
};

// The program with arguments in a UTF-8 locale with only the given choice.
testing::ProcessResult run_in(const std::string& choice, const char* program,
                              const std::vector<std::string>& arguments) {
    // env first removes the four variables that could choose a language, then sets LC_CTYPE and
    // the choice. A LANG or LANGUAGE of the machine running the tests therefore can't decide the
    // outcome, and a choice such as "LANG=C" survives because assignments follow the removals.
    std::vector<std::string> argv = {"env",  "-u",   "LC_ALL", "-u",       "LC_MESSAGES",
                                     "-u",   "LANG", "-u",     "LANGUAGE", "LC_CTYPE=C.UTF-8",
                                     choice, program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return testing::run_process(argv);
}

TEST(Language, EveryProgramHelpsAndRefusesInTheLocalesLanguage) {
    for (const Program& program : PROGRAMS) {
        SCOPED_TRACE(program.path);
        for (const char* english : {"LANGUAGE=en", "LANG=en_US.UTF-8", "LANG=C"}) {
            SCOPED_TRACE(english);
            const auto help = run_in(english, program.path, {"--help"});
            EXPECT_EQ(help.status, 0);
            // rfind from position 0 can match only at the start, so this asks for a prefix and
            // leaves the rest of the help free to change.
            EXPECT_EQ(help.out.rfind("Usage: ", 0), 0u) << help.out;
            const auto bad = run_in(english, program.path, program.bad_line);
            // Status 2 belongs to a refused command line, against 0 for help, and the refusal is
            // looked for on the error stream, not in the output.
            EXPECT_EQ(bad.status, 2);
            EXPECT_EQ(bad.err.rfind(program.english_refusal, 0), 0u) << bad.err;
        }
        for (const char* german : {"LANGUAGE=de", "LANG=de_DE.UTF-8"}) {
            SCOPED_TRACE(german);
            const auto help = run_in(german, program.path, {"--help"});
            EXPECT_EQ(help.status, 0);
            EXPECT_EQ(help.out.rfind("Aufruf: ", 0), 0u) << help.out;
            const auto bad = run_in(german, program.path, program.bad_line);
            EXPECT_EQ(bad.status, 2);
            EXPECT_EQ(bad.err.rfind(program.german_refusal, 0), 0u) << bad.err;
        }
    }
}

// kontur and kontur-calc explain the four cases in their help.
TEST(Language, TheHelpExplainsTheCases) {
    const auto english = run_in("LANGUAGE=en", KONTUR_CALC, {"--help"});
    EXPECT_NE(english.out.find("Gleichliegende Kreise      it encloses both circles"),
              std::string::npos);
    const auto german = run_in("LANGUAGE=de", KONTUR_CALC, {"--help"});
    // The two escapes are the UTF-8 bytes of one letter. The "t" after them is no hexadecimal
    // digit, so it ends the second escape.
    EXPECT_NE(german.out.find("Gleichliegende Kreise      er umschlie\xC3\x9Ft beide Kreise"),
              std::string::npos);
}

}  // namespace

}  // namespace kontur
