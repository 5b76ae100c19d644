/*
 * Turns a command line into a CalcRequest or throws CalcArgsError. parse_calc_args lets
 * getopt_long walk the copy held in Arguments, hands options to take_option, and gathers the plain
 * values, which store_values checks at the end. Numbers pass through checked_value and so through
 * check_entry. The scan lives in getopt's globals (optind, optarg, optopt), which read_sectors
 * also moves on, so two parses must not overlap.
 */
#include "export/calc_args.h"

#include <getopt.h>

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "calculation/entry_check.h"
#include "model/model.h"
#include "text/cp437.h"

namespace kontur {

namespace {

// Same order as the targets in store_values, which pairs the two by index.
constexpr std::array<const char*, 7> VALUE_NAMES = {"X1", "Y1", "R1", "X2", "Y2", "R2", "R3"};

// Options without a short form start at 256, above every character code, so they cannot collide
// with 'h', 'V', ':' or the code 1 for a plain value.
enum OptionCode : int { SECTORS = 256, MODE, FORMAT, DXF, SVG, HELP = 'h', VERSION = 'V' };

// getopt_long finds the end of the table by the entry of zeros, which must stay last. It takes one
// argument per option; the second angle of --sectors is fetched by read_sectors.
constexpr option LONG_OPTIONS[] = {
    {"sectors", required_argument, nullptr, SECTORS}, {"mode", required_argument, nullptr, MODE},
    {"format", required_argument, nullptr, FORMAT},   {"dxf", required_argument, nullptr, DXF},
    {"svg", required_argument, nullptr, SVG},         {"help", no_argument, nullptr, HELP},
    {"version", no_argument, nullptr, VERSION},       {nullptr, 0, nullptr, 0}};

// "-5", "-.5" and "-0,5" are values.
bool is_negative_number(std::string_view arg) {
    // A lone "-" is no number, and the length test also guards the look at the second character.
    if (arg.size() < 2 || arg[0] != '-')
        return false;
    const char next = arg[1];
    return (next >= '0' && next <= '9') || next == '.' || next == ',';
}

// Being noreturn lets format_of, mode_of and checked_value end in a call to it without a return
// value.
[[noreturn]] void fail(const std::string& message) {
    throw CalcArgsError(message);
}

// One entered value by the field editor's rules; name says which argument it is.
float checked_value(const std::string& name, std::string_view text, FieldKind kind, float current) {
    const FieldCheck check = check_entry(text, current, kind);
    if (check.accepted)
        return check.value;
    const std::string shown = name + " = \"" + std::string(text) + "\": ";
    // A refusal without a message stands for text that is no number; the data-entry screen only
    // beeps there, so the wording is supplied here.
    if (check.message == nullptr)
        fail(shown + "keine Zahl (Null nur als \"0\")");
    // Compares addresses, so check_entry has to hand out this very object. An empty entry has no
    // text worth quoting, so only the name is shown.
    if (check.message == &EMPTY_ENTRY_MESSAGE)
        fail(name + ": " + cp437_to_utf8(check.message->text));
    fail(shown + cp437_to_utf8(check.message->text));
}

// An entry as the data-entry screen sees it: blanks round it are dropped.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // For an empty or all-blank text, substr at npos would throw out_of_range.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

OutputFormat format_of(std::string_view name) {
    if (name == "text")
        return OutputFormat::Text;
    if (name == "csv")
        return OutputFormat::Csv;
    if (name == "json")
        return OutputFormat::Json;
    fail("--format " + std::string(name) + ": unbekanntes Format (text, csv oder json)");
}

// Matches the exact text, so "1.0" or "01" is refused.
float mode_of(std::string_view text) {
    if (text == "0")
        return 0;
    if (text == "1")
        return 1;
    fail("--mode " + std::string(text) + ": Darstellungsart muss 0 oder 1 sein");
}

std::string file_name_of(const char* option, const std::string& text) {
    // An empty name in CalcRequest means that no drawing is written, so letting one through would
    // drop the request silently.
    if (text.empty())
        fail(std::string(option) + ": Dateiname fehlt");
    return text;
}

// What getopt sees of the command line: a negative number gets a leading
// blank, so that it reads as a value, not as a group of short options. The
// field editor's rules drop blanks round an entry, and messages show the
// argument as typed.
struct Arguments {
    std::vector<std::string> texts;
    // Points into texts, so texts must not change after construction and an Arguments object must
    // not be copied.
    std::vector<char*> pointers;
    char** argv;

    Arguments(int argc, char** original) : argv(original) {
        for (int i = 0; i < argc; ++i) {
            // Appended, not prepended: GCC 12 warns falsely (-Wrestrict) about
            // a literal put before a temporary string.
            std::string text(i > 0 && is_negative_number(original[i]) ? 1 : 0, ' ');
            text += original[i];
            texts.push_back(std::move(text));
        }
        // Runs only once texts is complete: growing the vector moves the strings, and pointers
        // taken earlier could dangle.
        for (std::string& text : texts)
            pointers.push_back(text.data());
        // Closes the list with a null pointer, as argv itself is closed.
        pointers.push_back(nullptr);
    }
    int count() const { return static_cast<int>(texts.size()); }
    // The argument as typed, for a pointer getopt handed out.
    std::string_view original(const char* seen) const {
        // Compares pointers, not text. The value in "--mode=1" starts inside its argument, matches
        // no entry and is returned as seen, which is right because no blank was put before it.
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (pointers[i] == seen)
                return argv[i];
        return seen;
    }
    // Indexes the untouched argv with getopt's positions; this holds because the leading "-" in
    // the option string keeps getopt from reordering arguments.
    std::string_view at(int index) const { return argv[index]; }
};

void read_sectors(CalcRequest& request, const Arguments& args) {
    request.input.sector_angle_1 = checked_value("--sectors A1", trimmed(args.original(optarg)),
                                                 FieldKind::Angle, request.input.sector_angle_1);
    // Without this test a missing second angle would read the null pointer that ends argv.
    if (optind >= args.count())
        fail("--sectors: zwei Winkel erwartet (A1 A2)");
    request.input.sector_angle_2 = checked_value("--sectors A2", trimmed(args.at(optind)),
                                                 FieldKind::Angle, request.input.sector_angle_2);
    // Steps over the second angle, or getopt would return it as a plain value. For "--sectors 60
    // 90", optarg is "60" and optind stands at "90".
    ++optind;
}

std::string unknown_option(const Arguments& args) {
    // optopt holds the letter of an unknown short option; for an unknown long one it is 0, and the
    // argument just passed names it.
    if (optopt != 0)
        return std::string("-") + static_cast<char>(optopt);
    return std::string(args.at(optind - 1));
}

void take_option(CalcRequest& request, int code, const Arguments& args) {
    const std::string value = optarg != nullptr ? std::string(args.original(optarg)) : "";
    switch (code) {
        case SECTORS:
            read_sectors(request, args);
            break;
        case MODE:
            request.display_mode = mode_of(value);
            break;
        case FORMAT:
            request.format = format_of(value);
            break;
        case DXF:
            request.dxf_file = file_name_of("--dxf", value);
            break;
        case SVG:
            request.svg_file = file_name_of("--svg", value);
            break;
        case HELP:
            request.show_help = true;
            break;
        case VERSION:
            request.show_version = true;
            break;
        // The ':' in the option string makes getopt report a missing argument by this code instead
        // of '?'. The option was then the last argument, so optind - 1 is its place.
        case ':':
            fail(std::string(args.at(optind - 1)) + ": Wert fehlt");
        default:
            fail("unbekannte Option " + unknown_option(args));
    }
}

void store_values(CalcRequest& request, const std::vector<std::string_view>& values) {
    if (values.size() > VALUE_NAMES.size())
        fail("zu viele Werte: " + std::to_string(values.size()) +
             " statt 7 (X1 Y1 R1 X2 Y2 R2 R3)");
    float* targets[] = {&request.input.x1, &request.input.y1, &request.input.r1, &request.input.x2,
                        &request.input.y2, &request.input.r2, &request.input.r3};
    for (std::size_t i = 0; i < VALUE_NAMES.size(); ++i) {
        // Missing values go through the same check as empty text, with NO_VALUE as the current
        // value, so the refusal names the first one that fails.
        const std::string_view text = i < values.size() ? trimmed(values[i]) : std::string_view{};
        *targets[i] = checked_value(VALUE_NAMES[i], text, FieldKind::Value, NO_VALUE);
    }
}

}  // namespace

CalcRequest parse_calc_args(int argc, char** argv) {
    CalcRequest request;
    std::vector<std::string_view> values;
    Arguments args(argc, argv);
    // Keeps getopt from printing its own messages; errors leave only as CalcArgsError.
    opterr = 0;
    optind = 0;  // a fresh scan, also when called more than once
    for (;;) {
        // "-" first: values come back in place as code 1, so options may
        // stand anywhere; after "--" every argument is a value.
        const int code =
            getopt_long(args.count(), args.pointers.data(), "-:hV", LONG_OPTIONS, nullptr);
        if (code == -1)
            break;
        if (code == 1)
            values.push_back(args.original(optarg));
        else
            take_option(request, code, args);
    }
    // Collects what stands after "--", where getopt stops with optind at the first argument left.
    for (int i = optind; i < args.count(); ++i)
        values.push_back(args.at(i));
    // Help and version skip only the values; options have been checked by now, so a bad --mode is
    // refused even beside --help.
    if (!request.show_help && !request.show_version)
        store_values(request, values);
    return request;
}

// Umlauts are spelled as UTF-8 bytes. A hex escape swallows every hex digit after it, so one
// followed by a letter from a to f needs the literal split there.
std::string calc_usage() {
    return "Aufruf: kontur-calc [OPTIONEN] X1 Y1 R1 X2 Y2 R2 R3\n"
           "Berechnet die Konturen der Kreise, die Kreis 1 (M1 = X1, Y1, Radius R1) und\n"
           "Kreis 2 (M2 = X2, Y2, Radius R2) mit dem Radius R3 ber\xC3\xBChren.\n"
           "\n"
           "  --sectors A1 A2          Sektorwinkel in Grad (Vorgabe 60 60)\n"
           "  --mode 0|1               Darstellungsart wie die Taste D (Vorgabe 0)\n"
           "  --format text|csv|json   Ausgabe auf die Standardausgabe (Vorgabe text)\n"
           "  --dxf DATEI              die Konturen zus\xC3\xA4tzlich als DXF-Zeichnung\n"
           "  --svg DATEI              die Konturen zus\xC3\xA4tzlich als SVG-Bild\n"
           "  --help                   diese Hilfe\n"
           "  --version                die Version\n"
           "\n"
           "Werte von -999.999 bis 999.999, auf Tausendstel gehalten; Winkel 0 bis 360,\n"
           "auf ganze Grad gerundet. Eine negative Zahl ist ein Wert, keine Option;\n"
           "-- beendet die Optionen.\n"
           "Status: 0 gerechnet (auch ohne L\xC3\xB6sung), 1 Datei nicht schreibbar,\n"
           "2 falscher Aufruf.\n";
}

}  // namespace kontur
