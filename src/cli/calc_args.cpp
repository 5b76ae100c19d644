/*
 * Turns the arguments of a command line into a CalcRequest, or throws CalcArgsError with a message
 * that names the option or value at fault. getopt_long walks a copy of the arguments; options are
 * stored as they come, while plain values are gathered and checked after the scan. Rules that need
 * several options at once wait until the whole line is read, because options may stand in any
 * order. During the scan the helpers read getopt's globals optarg, optind and optopt directly, so
 * they must run before the next getopt_long call. The checks of single values can also be called
 * on their own, with the caller's name for the value.
 */
#include "cli/calc_args.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "calculation/entry_check.h"
#include "cli/machining_options.h"
#include "files/file_output.h"
#include "files/printable.h"
#include "language/language.h"
#include "model/model.h"
#include "text/blanks.h"
#include "text/cp437.h"
#include "text/numbers.h"
#include "text/shared_strings.h"

namespace kontur {

namespace {

// Options without a short form start at 256, above every character code, so they cannot collide
// with a short option or with the 1, ':' and '?' that getopt_long returns itself. HELP and VERSION
// equal their letters, so -h and --help reach the same case. The codes of the machining options
// must differ from all of these, because take_option tries its own cases first.
enum OptionCode : int {
    SECTORS = 256,
    MODE,
    FORMAT,
    SOLUTION,
    PROFILE,
    DXF,
    DXF_POLYLINE,
    SVG,
    GCODE,
    BATCH,
    HELP = 'h',
    VERSION = 'V'
};

// The null flag pointer makes getopt_long return the code in the last column. "sectors" declares
// one argument although it takes two, as getopt knows no such option; read_sectors fetches the
// second. The table has no end mark here, since all_options appends more entries.
constexpr option LONG_OPTIONS[] = {{"sectors", required_argument, nullptr, SECTORS},
                                   {"mode", required_argument, nullptr, MODE},
                                   {"format", required_argument, nullptr, FORMAT},
                                   {"solution", required_argument, nullptr, SOLUTION},
                                   {"profile", required_argument, nullptr, PROFILE},
                                   {"dxf", required_argument, nullptr, DXF},
                                   {"dxf-polyline", no_argument, nullptr, DXF_POLYLINE},
                                   {"svg", required_argument, nullptr, SVG},
                                   {"gcode", required_argument, nullptr, GCODE},
                                   {"batch", required_argument, nullptr, BATCH},
                                   {"help", no_argument, nullptr, HELP},
                                   {"version", no_argument, nullptr, VERSION}};

// kontur-calc's options and the machining options, as getopt takes them.
std::vector<option> all_options() {
    std::vector<option> options(std::begin(LONG_OPTIONS), std::end(LONG_OPTIONS));
    const std::span<const option> machining = machining_options();
    options.insert(options.end(), machining.begin(), machining.end());
    // getopt_long finds the end of the table by an entry of zeros, so this one must stay last.
    // Loops over the result meet its null name.
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// "-5", "-.5" and "-0,5" are values.
bool is_negative_number(std::string_view arg) {
    // Only the character after the minus decides, so "-5abc" passes too and is refused later as a
    // value with trailing text, not as an unknown option. A lone "-" is too short and stays as it
    // is.
    if (arg.size() < 2 || arg[0] != '-')
        return false;
    const char next = arg[1];
    return (next >= '0' && next <= '9') || next == '.' || next == ',';
}

// Being noreturn, it may end a function that has a result, as in format_of, without a return after
// it.
[[noreturn]] void fail(const std::string& message) {
    throw CalcArgsError(message);
}

std::string quoted(std::string_view text) {
    // Appended: GCC 12 warns falsely (-Wrestrict) about a literal before a temporary.
    std::string shown(1, '"');
    shown += printable(text);
    shown += '"';
    return shown;
}

// A German keyboard types the decimal point as a comma.
std::string with_decimal_point(std::string_view text) {
    // Each comma is replaced by one point, so the length stays that of the typed text.
    std::string number(text);
    std::replace(number.begin(), number.end(), ',', '.');
    return number;
}

// Empty is kept apart from NoNumber because checked_value hands an empty text on to check_entry,
// but refuses a text that is no number by itself.
enum class NumberKind { Empty, Number, TrailingText, NoNumber };

// A typed (trimmed) text read whole as a decimal number.
struct ReadNumber {
    NumberKind kind = NumberKind::Empty;
    // Means something only when kind is Number; for the other kinds it stays 0, so kind has to be
    // tested first.
    double value = 0;
    bool zero = false;  // a number whose value, stored as a float, is zero
};

// Compares the length of the number at the start with that of the whole text: "12abc" has a number
// of 2 characters out of 5 and is TrailingText, "abc" has one of 0 and is NoNumber. Blanks are not
// dropped here; a caller that allows them trims first.
ReadNumber read_whole_number(std::string_view typed) {
    if (typed.empty())
        return {};
    const std::string number = with_decimal_point(typed);
    const std::size_t length = number_length(number);
    if (length == 0)
        return {NumberKind::NoNumber};
    if (length < number.size())
        return {NumberKind::TrailingText};
    const double value = parse_number(number);
    // The cast decides, not the double: a number too small for a float becomes 0 and counts as
    // zero although value is not. "-0" counts as well, since -0 equals 0.
    return {NumberKind::Number, value, static_cast<float>(value) == 0};
}

OutputFormat format_of(std::string_view name) {
    if (name == "text")
        return OutputFormat::Text;
    if (name == "csv")
        return OutputFormat::Csv;
    if (name == "json")
        return OutputFormat::Json;
    fail(fill(tr("--format %s: unknown format (text, csv or json)"), {printable(name)}));
}

// "3.1" (or "3,1"): case 3, solution 1.
SolutionChoice solution_of(std::string_view text) {
    // The length is tested first, so the indexing below stays inside the text. A text of another
    // shape leaves both numbers 0, which the range test refuses. It also catches characters that
    // are no digits: 'a' - '0' is 97 - 48 = 49, and characters below '0' give negative numbers.
    const bool shaped = text.size() == 3 && (text[1] == '.' || text[1] == ',');
    const int case_number = shaped ? text[0] - '0' : 0;
    const int solution_number = shaped ? text[2] - '0' : 0;
    if (case_number < 1 || case_number > CASE_COUNT || solution_number < 1 || solution_number > 2)
        fail(fill(tr("--solution %s: case 1 to 4 and solution 1 or 2 expected, e.g. 3.1"),
                  {printable(text)}));
    return {case_number, solution_number};
}

// "2": the closed profile of case 2.
SolutionChoice profile_of(std::string_view text) {
    const int case_number = text.size() == 1 ? text[0] - '0' : 0;
    if (case_number < 1 || case_number > CASE_COUNT)
        fail(fill(tr("--profile %s: case 1 to 4 expected, e.g. 2"), {printable(text)}));
    // Solution 0 together with the profile flag stands for both solutions of the case; solution_of
    // yields only 1 or 2.
    return {case_number, 0, true};
}

// "--dxf=" arrives with an empty text. It must be refused here, because an empty name in the
// request means that the option was not given, and the option would be ignored without a word.
std::string file_name_of(const char* option, const std::string& text) {
    if (text.empty())
        fail(fill(tr("%s: file name missing"), {option}));
    return text;
}

// What getopt sees of the command line: a negative number gets a leading
// blank, so that it reads as a value, not as a group of short options. The
// field editor's rules drop blanks round an entry, and messages show the
// argument as typed.
struct Arguments {
    // The strings own the characters that pointers refers to. A short string may hold them inside
    // the object itself, so neither this vector nor its strings may change once the pointers are
    // taken.
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    // Borrowed, not copied: the views from original() and at() point into it, so it must outlive
    // them.
    char** argv;

    Arguments(int argc, char** original) : argv(original) {
        for (int i = 0; i < argc; ++i) {
            // Appended, not prepended: GCC 12 warns falsely (-Wrestrict) about
            // a literal put before a temporary string.
            std::string text(i > 0 && is_negative_number(original[i]) ? 1 : 0, ' ');
            text += original[i];
            texts.push_back(std::move(text));
        }
        // A second loop, because push_back above may move the strings to new memory, which would
        // leave pointers taken earlier dangling.
        for (std::string& text : texts)
            pointers.push_back(text.data());
        // An argument vector ends with a null pointer; count() leaves it out.
        pointers.push_back(nullptr);
    }
    int count() const { return static_cast<int>(texts.size()); }
    // The argument as typed, for a pointer getopt handed out.
    std::string_view original(const char* seen) const {
        // Compares addresses, not characters, so two equal arguments are told apart. This needs
        // pointers and argv to stay in step, which holds because the leading "-" in the option
        // string keeps getopt from reordering. For "--mode=1" optarg points into the middle of an
        // argument and matches none; the text is then returned as getopt saw it, which is as
        // typed, since an argument starting with "--" gets no blank.
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (pointers[i] == seen)
                return argv[i];
        return seen;
    }
    // The index is not checked; it must be below count().
    std::string_view at(int index) const { return argv[index]; }
};

// getopt delivers the first angle in optarg and leaves optind at the argument after it, which is
// taken as the second. In "--sectors 30 45 10" that is 45. In "--sectors 30 --mode 1" it is
// "--mode", which is refused as no number.
void read_sectors(CalcRequest& request, const Arguments& args) {
    request.input.sector_angle_1 = checked_value("--sectors A1", trim_blanks(args.original(optarg)),
                                                 FieldKind::Angle, request.input.sector_angle_1);
    if (optind >= args.count())
        fail(tr("--sectors: two angles expected (A1 A2)"));
    request.input.sector_angle_2 = checked_value("--sectors A2", trim_blanks(args.at(optind)),
                                                 FieldKind::Angle, request.input.sector_angle_2);
    // Moves getopt past the second angle; otherwise the scan would return it again as a plain
    // value and shift X1, Y1 and the rest by one.
    ++optind;
}

// After an unknown short option optopt holds its letter. That is needed for a group such as "-xh",
// where getopt is still inside the argument and optind has not moved on. After an unknown long
// option optopt is 0 and the argument just scanned is the one before optind.
std::string unknown_option(const Arguments& args) {
    if (optopt != 0)
        return printable(std::string("-") + static_cast<char>(optopt));
    return printable(args.at(optind - 1));
}

// The machining option of code into cut; false when code is none of them.
bool take_machining(GcodeSettings& cut, int code, std::string_view value) {
    // Turns the machining module's exception into CalcArgsError, the type the other refusals here
    // have.
    try {
        return take_machining_option(cut, code, value);
    } catch (const MachiningOptionError& error) {
        fail(error.what());
    }
}

// The long options that an abbreviation "--ab" or "--ab=value" may stand for.
std::vector<std::string> long_options_starting(std::string_view arg) {
    std::vector<std::string> names;
    if (arg.substr(0, 2) != "--")
        return names;
    // For "--so=3.1" the '=' is at 4, so 2 characters remain: "so". Without '=' find returns npos,
    // and npos - 2 is still so large that substr runs to the end.
    const std::string_view typed = arg.substr(2, arg.find('=') - 2);
    // The null test must come first: the end mark has no name to build a string_view from.
    for (const option& candidate : all_options())
        if (candidate.name != nullptr && std::string_view(candidate.name).starts_with(typed))
            names.push_back(std::string("--") + candidate.name);
    return names;
}

// An abbreviation that fits several options names them; anything else is unknown.
[[noreturn]] void refuse_option(const Arguments& args) {
    // A nonzero optopt points to a short option, for which no long names are searched.
    const std::vector<std::string> candidates =
        optopt == 0 ? long_options_starting(args.at(optind - 1)) : std::vector<std::string>{};
    if (candidates.size() < 2)
        fail(fill(tr("unknown option %s"), {unknown_option(args)}));
    // The last candidate is left for the "or" of the message: three names a, b, c give "a, b or
    // c". With two names the loop does not run.
    std::string names = candidates.front();
    for (std::size_t i = 1; i + 1 < candidates.size(); ++i)
        names += ", " + candidates[i];
    const std::string_view typed = args.at(optind - 1);
    fail(fill(tr("ambiguous option %s: %s or %s"),
              {printable(typed.substr(0, typed.find('='))), names, candidates.back()}));
}

// The escapes are the UTF-8 bytes of the o umlaut. A hex escape goes on for as long as hex digits
// follow, so the letter after it must not be one; the 's' ends it.
constexpr const char* BOTH_CHOICES =
    "--profile und --solution zugleich: das Profil eines Falls umfasst beide L\xC3\xB6sungen, "
    "--solution nur eine";

// A repeated option overwrites what it stored before, so the last one counts. Only --solution and
// --profile exclude each other, whichever comes second.
void take_option(CalcRequest& request, int code, const Arguments& args) {
    // optarg is null for options without an argument, such as --help.
    const std::string value = optarg != nullptr ? std::string(args.original(optarg)) : "";
    switch (code) {
        case SECTORS:
            read_sectors(request, args);
            break;
        case MODE:
            request.display_mode = checked_display_mode("--mode", value);
            break;
        case FORMAT:
            request.format = format_of(value);
            break;
        case SOLUTION:
            if (request.solution.profile)
                fail(BOTH_CHOICES);
            request.solution = solution_of(value);
            break;
        case PROFILE:
            // chosen() holds for a profile too, so the second test singles out an earlier
            // --solution; a repeated --profile is let through.
            if (request.solution.chosen() && !request.solution.profile)
                fail(BOTH_CHOICES);
            request.solution = profile_of(value);
            break;
        case DXF:
            request.dxf_file = file_name_of("--dxf", value);
            break;
        case DXF_POLYLINE:
            request.dxf_polylines = true;
            break;
        case SVG:
            request.svg_file = file_name_of("--svg", value);
            break;
        case GCODE:
            request.gcode_file = file_name_of("--gcode", value);
            break;
        case BATCH:
            request.batch_file = file_name_of("--batch", value);
            break;
        case HELP:
            request.show_help = true;
            break;
        case VERSION:
            request.show_version = true;
            break;
        // getopt_long returns ':' instead of '?' for a missing value because a ':' follows the "-"
        // in the option string. The option is then the last argument, just before optind.
        case ':':
            fail(fill(tr("%s: value missing"), {printable(args.at(optind - 1))}));
        // getopt's '?' for an unknown or ambiguous option also ends up here: it is no machining
        // code, so refuse_option reports it.
        default:
            if (!take_machining(request.cut, code, value))
                refuse_option(args);
    }
}

// A missing value goes on as an empty text with NO_VALUE as its current value, so checked_value
// judges it and can name the field. The 7 and the field names in the message are plain text and
// must follow REQUIRED_FIELD_COUNT and INPUT_FIELDS.
void store_values(CalcRequest& request, const std::vector<std::string_view>& values) {
    if (values.size() > REQUIRED_FIELD_COUNT)
        fail(fill(tr("too many values: %s instead of 7 (X1 Y1 R1 X2 Y2 R2 R3)"),
                  {std::to_string(values.size())}));
    for (std::size_t i = 0; i < REQUIRED_FIELD_COUNT; ++i) {
        const InputField& field = INPUT_FIELDS[i];
        const std::string_view text =
            i < values.size() ? trim_blanks(values[i]) : std::string_view{};
        // field.member is a pointer to a member of the input, so the table decides which value
        // goes where: the i-th value on the command line fills the i-th field.
        request.input.*field.member =
            checked_value(command_line_name(field), text, field.kind, NO_VALUE);
    }
}

// The files the request writes, with their options.
std::vector<std::pair<const char*, const std::string*>> output_files(const CalcRequest& request) {
    // The pointers refer into the request, which must outlive the list. The fixed order, not that
    // of the command line, decides which option a message names first.
    std::vector<std::pair<const char*, const std::string*>> files;
    const std::pair<const char*, const std::string*> all[] = {{"--dxf", &request.dxf_file},
                                                              {"--svg", &request.svg_file},
                                                              {"--gcode", &request.gcode_file}};
    for (const auto& file : all)
        if (!file.second->empty())
            files.push_back(file);
    return files;
}

// The rules between options, once the whole command line is read.
void check_combination(const CalcRequest& request) {
    // The first broken rule throws, so the order of the tests settles which message is shown when
    // several are broken.
    const auto files = output_files(request);
    if (!request.batch_file.empty() && !files.empty())
        fail(fill(tr("%s: no drawings with --batch (only text, csv or json)"),
                  {files.front().first}));
    if (!request.batch_file.empty() && request.solution.profile)
        fail(tr("--profile: no profile with --batch (only with the values on the command line)"));
    if (request.dxf_polylines && request.dxf_file.empty())
        fail(
            tr("--dxf-polyline needs --dxf FILE: it writes the contours of the DXF drawing as "
               "polylines"));
    if (!request.gcode_file.empty() && !request.solution.chosen())
        fail(
            tr("--gcode needs --solution K.S or --profile K: the G-code follows the contour of "
               "one solution or the profile of one case"));
    try {
        check_machining(request.cut);
    } catch (const MachiningOptionError& error) {
        fail(error.what());
    }
    if (request.solution.profile && !side_fits(request.cut.side, true))
        fail(
            tr("--side: left and right exist only for the contour of a solution, not with "
               "--profile"));
    // With neither a solution nor a profile chosen, both tests of the side are passed over;
    // --gcode has already demanded a choice above.
    if (request.solution.chosen() && !request.solution.profile &&
        !side_fits(request.cut.side, false))
        fail(
            tr("--side: outside and inside exist only for the profile of a case, not with "
               "--solution"));
    // Starting k at i + 1 compares each pair once and no file with itself: three files give three
    // comparisons. Two outputs under one name would otherwise overwrite each other.
    for (std::size_t i = 0; i < files.size(); ++i)
        for (std::size_t k = i + 1; k < files.size(); ++k)
            if (name_the_same_file(*files[i].second, *files[k].second))
                fail(fill(tr("%s and %s name the same file: %s"),
                          {files[i].first, files[k].first, printable(*files[k].second)}));
}

// The word the text output and the screens use for a solution.
constexpr const char* SOLUTION_WORD = "L\xC3\xB6sung";

// The data entry's refusals in the user's language (in German the screen's words).
const char* entry_message(const FieldMessage& message) {
    // Messages are recognised by address, not by text, so the reference must be to the very object
    // check_entry pointed at, not to a copy. The last return takes whatever is left; a new message
    // needs its own test before it.
    if (&message == &EMPTY_ENTRY_MESSAGE)
        return tr("a value must be entered !");
    if (&message == &VALUE_RANGE_MESSAGE)
        return tr("the value must lie between 999.999 and -999.999 !");
    if (&message == &ANGLE_RANGE_MESSAGE)
        return tr("the angle must lie between 0 and 360 degrees !");
    return tr("the colour must lie between 0 and 15 !");
}

}  // namespace

std::string command_line_name(const InputField& field) {
    // The batch's column name in capitals: "x1" becomes "X1". The cast to unsigned char is needed
    // because toupper is undefined for negative characters.
    std::string name(field.batch_name);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

float checked_value(std::string_view name, std::string_view typed, FieldKind kind, float current) {
    // The screen reads "12abc" as 12 and takes zero only as "0"; a command
    // line or a file is read whole, and any number whose value is zero
    // ("0.000", "-0", "0,0", ".0") is zero, as a spreadsheet writes it.
    const ReadNumber number = read_whole_number(typed);
    // check_entry sees only whole numbers and empty texts, with every spelling of zero replaced by
    // "0". Everything else gets a default FieldCheck, which has to count as not accepted for the
    // refusals below to be reached.
    const FieldCheck check = number.kind == NumberKind::Number || typed.empty()
                                 ? check_entry(number.zero ? "0" : typed, current, kind)
                                 : FieldCheck{};
    if (check.accepted)
        return check.value == 0 ? 0.0f : check.value;  // "-0.0004" is stored as 0, not -0
    // The message is put together only for a refusal: a batch checks
    // millions of values.
    const std::string shown = std::string(name) + " = " + quoted(typed) + ": ";
    // These two kinds did not go through check_entry, so check.message tells nothing about them;
    // they must be dealt with before it is dereferenced further down.
    if (number.kind == NumberKind::TrailingText)
        fail(shown + tr("not a number (characters after the number)"));
    if (number.kind == NumberKind::NoNumber)
        fail(shown + tr("not a number"));
    // Nothing was typed that could be quoted, so the name stands alone, as in "X1: a value must be
    // entered !".
    if (check.message == &EMPTY_ENTRY_MESSAGE)
        fail(std::string(name) + ": " + entry_message(*check.message));
    fail(shown + entry_message(*check.message));
}

// Returns exactly 0 or 1; "0.5" is refused rather than rounded. An empty text is refused as well,
// so a caller with a default must apply it before calling.
float checked_display_mode(std::string_view name, std::string_view typed) {
    // A number as the values are read: "0", "1", "0.000" or "1,0".
    const ReadNumber number = read_whole_number(typed);
    if (number.kind == NumberKind::Number && (number.zero || number.value == 1))
        return number.zero ? 0.0f : 1.0f;
    fail(fill(tr("%s %s: the display mode must be 0 or 1"), {name, printable(typed)}));
}

CalcRequest parse_calc_args(int argc, char** argv) {
    CalcRequest request;
    std::vector<std::string_view> values;
    Arguments args(argc, argv);
    const std::vector<option> options = all_options();
    // Keeps getopt from printing messages of its own; errors are reported by the exception
    // instead.
    opterr = 0;
    optind = 0;  // a fresh scan, also when called more than once
    for (;;) {
        // "-" first: values come back in place as code 1, so options may
        // stand anywhere; after "--" every argument is a value.
        const int code =
            getopt_long(args.count(), args.pointers.data(), "-:hV", options.data(), nullptr);
        if (code == -1)
            break;
        if (code == 1)
            values.push_back(args.original(optarg));
        else
            take_option(request, code, args);
    }
    // After "--" optind stands at the first argument behind it, and the rest are added after the
    // values found so far. Without "--" the scan has used up everything and the loop does not run.
    for (int i = optind; i < args.count(); ++i)
        values.push_back(args.at(i));
    // Help and version need no values, so the checks below are skipped. A wrong option has already
    // thrown during the scan, even next to --help.
    if (request.show_help || request.show_version)
        return request;
    // file_name_of refuses an empty name, so an empty batch_file means that --batch was not given.
    if (request.batch_file.empty())
        store_values(request, values);
    else if (!values.empty())
        fail(fill(tr("--batch: the values are in the file, not on the command line (%s)"),
                  {quoted(values.front())}));
    check_combination(request);
    return request;
}

// Joins translated pieces with the texts of machining_usage and cases_explained, which keep their
// own wording. The defaults, ranges and status numbers are plain text here and must be changed
// along with the code they describe. SOLUTION_WORD is filled in twice, so the German word stays
// the same whatever the language of the help.
std::string calc_usage() {
    return std::string(
               tr("Usage: kontur-calc [OPTIONS] X1 Y1 R1 X2 Y2 R2 R3\n"
                  "       kontur-calc [OPTIONS] --batch FILE\n"
                  "Computes the contours of the circles of radius R3 that touch circle 1\n"
                  "(M1 = X1, Y1, radius R1) and circle 2 (M2 = X2, Y2, radius R2).\n"
                  "\n"
                  "  --sectors A1 A2          sector angles in degrees (default 60 60)\n"
                  "  --mode 0|1               display mode, as the key D toggles it (default 0)\n"
                  "  --format text|csv|json   what goes to standard output (default text)\n"
                  "  --solution K.S           only case K, solution S (3.1: case 3, solution 1)\n"
                  "  --profile K              only case K, with its closed profile of both\n"
                  "                           solutions and the arcs of circles 1 and 2\n"
                  "  --dxf FILE               also write the contours as a DXF drawing\n"
                  "  --dxf-polyline           in the DXF drawing each contour and the profile as\n"
                  "                           one polyline (LWPOLYLINE) instead of loose arcs\n"
                  "  --svg FILE               also write the contours as an SVG drawing\n"
                  "  --gcode FILE             the contour of the --solution or the profile of\n"
                  "                           --profile as G-code\n")) +
           machining_usage() +
           tr("  --batch FILE|-           one calculation a line (CSV: x1,y1,r1,x2,y2,r2,r3\n"
              "                           and optionally a1,a2,mode); - reads standard input\n"
              "  --help                   this help\n"
              "  --version                the version\n"
              "\n") +
           cases_explained() + "\n" +
           fill(tr("The text output is German, as the screens: \"Eingegebene Werte\" entered\n"
                   "values, \"Kreis\" circle, \"%s\" solution, \"keine %s\" no solution,\n"
                   "\"Sektorwinkel\" sector angle, \"Darstellungsart\" display mode.\n"),
                {SOLUTION_WORD, SOLUTION_WORD}) +
           "\n" +
           tr("Values from -999.999 to 999.999, kept to thousandths; angles 0 to 360,\n"
              "rounded to whole degrees. A number is read whole (4abc is no number).\n"
              "A negative number is a value, not an option; -- ends the options.\n"
              "Status: 0 computed (also without a solution), 1 a file cannot be read or\n"
              "written, 2 a wrong command line (also a wrong header of the batch), 3 lines of\n"
              "the batch refused (the others are computed).\n");
}

}  // namespace kontur
