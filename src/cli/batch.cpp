#include "cli/batch.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/calculation.h"
#include "calculation/entry_check.h"
#include "export/contours.h"
#include "export/reports.h"
#include "files/file_output.h"
#include "files/printable.h"
#include "language/language.h"
#include "text/blanks.h"

namespace kontur {

namespace {

// A column a batch line may have.
struct Column {
    std::string_view name;
    FieldKind kind = FieldKind::Value;
    bool required = false;
};
// The columns in the order a line without a header gives them: the fields a
// batch line gives, under their batch names, then mode, which is 0 or 1
// rather than a field of the data entry.
constexpr int MODE_COLUMN = static_cast<int>(BATCH_FIELD_COUNT);
constexpr std::array<Column, BATCH_FIELD_COUNT + 1> COLUMNS = [] {
    std::array<Column, BATCH_FIELD_COUNT + 1> columns{};
    for (std::size_t i = 0; i < BATCH_FIELD_COUNT; ++i)
        columns[i] = {INPUT_FIELDS[i].batch_name, INPUT_FIELDS[i].kind, i < REQUIRED_FIELD_COUNT};
    columns[BATCH_FIELD_COUNT] = {"mode", FieldKind::Value, false};
    return columns;
}();
constexpr int MAX_FIELDS = static_cast<int>(COLUMNS.size());
constexpr int NO_COLUMN = -1;

// A line longer than this (in bytes, without its line end) is no
// calculation; it is refused, not held, wherever it stands and however the
// input arrives.
constexpr std::size_t MAX_LINE = 64 * 1024;
constexpr std::size_t READ_SIZE = 64 * 1024;
// Output is handed to the system in pieces of about this size.
constexpr std::size_t WRITE_SIZE = 64 * 1024;

// Lines of a file descriptor, read in large pieces. A line is a view into
// the buffer, valid until the next call.
class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd) { buffer_.resize(MAX_LINE + READ_SIZE); }

    // The next line without its line end (LF or CR LF); false at the end of
    // the input or when it cannot be read. too_long is set for a line beyond
    // MAX_LINE, whose text is dropped; lone_cr for a line that holds a CR
    // not followed by LF (a file with CR alone as its line end).
    bool next(std::string_view& line, bool& too_long, bool& lone_cr) {
        too_long = false;
        lone_cr = false;
        for (;;) {
            const char* start = buffer_.data() + begin_;
            const void* found = std::memchr(start, '\n', end_ - begin_);
            if (found != nullptr) {
                const auto length =
                    static_cast<std::size_t>(static_cast<const char*>(found) - start);
                take_line(line, too_long, lone_cr, length);
                begin_ += length + 1;
                return true;
            }
            // No line end yet: a CR LF may still end a line one byte over.
            if (end_ - begin_ > MAX_LINE + 1) {
                too_long = true;  // keep looking for its end, without its text
                lone_cr = lone_cr || has_lone_cr(std::string_view(start, end_ - begin_));
                begin_ = end_ - 1;  // the last byte may be a CR before the LF
            }
            if (at_end_) {
                if (begin_ == end_ && !too_long)
                    return false;
                take_line(line, too_long, lone_cr, end_ - begin_);
                begin_ = end_;
                return true;  // the last line, without a line end
            }
            fill();
        }
    }
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }

  private:
    static bool has_lone_cr(std::string_view text) {
        const std::size_t cr = text.find('\r');
        return cr != std::string_view::npos && cr + 1 < text.size();
    }

    // The length bytes at begin_ as the line, its CR before the LF dropped.
    void take_line(std::string_view& line, bool& too_long, bool& lone_cr, std::size_t length) {
        std::string_view text(buffer_.data() + begin_, length);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        lone_cr = lone_cr || text.find('\r') != std::string_view::npos;
        too_long = too_long || text.size() > MAX_LINE;
        line = too_long || lone_cr ? std::string_view() : text;
    }

    void fill() {
        if (begin_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        for (;;) {
            const ssize_t n = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                error_ = errno;
            if (n <= 0)
                at_end_ = true;
            else
                end_ += static_cast<std::size_t>(n);
            return;
        }
    }

    int fd_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool at_end_ = false;
    int error_ = 0;
};

// What a batch line may have round its fields and round itself.
constexpr std::string_view SPACE_AND_TAB = " \t";

// What keeps a line from being split into fields.
enum class SplitFault { None, TooManyFields, OpenQuote, TextAfterQuote };

// A line's fields as CSV reads them: separated by commas, blanks and tabs
// round a field dropped; a field in double quotes may hold commas (a decimal
// comma) and "" for a quote. Each field is a view of the line, or of its
// unquoted text in the matching string of unquoted.
SplitFault split_fields(std::string_view line, std::array<std::string_view, MAX_FIELDS>& fields,
                        std::array<std::string, MAX_FIELDS>& unquoted, int& count) {
    count = 0;
    std::size_t i = 0;
    for (;;) {
        if (count == MAX_FIELDS)
            return SplitFault::TooManyFields;
        const auto index = static_cast<std::size_t>(count++);
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i < line.size() && line[i] == '"') {
            std::string& text = unquoted[index];
            text.clear();
            for (++i;; ++i) {
                if (i >= line.size())
                    return SplitFault::OpenQuote;
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        text += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += line[i];
            }
            const std::size_t comma = line.find(',', i);
            const std::string_view rest =
                line.substr(i, comma == std::string_view::npos ? line.npos : comma - i);
            if (!trim_blanks(rest, SPACE_AND_TAB).empty())
                return SplitFault::TextAfterQuote;
            fields[index] = trim_blanks(text, SPACE_AND_TAB);
            if (comma == std::string_view::npos)
                return SplitFault::None;
            i = comma + 1;
        } else {
            const std::size_t comma = line.find(',', i);
            fields[index] =
                trim_blanks(line.substr(i, comma == std::string_view::npos ? line.npos : comma - i),
                            SPACE_AND_TAB);
            if (comma == std::string_view::npos)
                return SplitFault::None;
            i = comma + 1;
        }
    }
}

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

std::string split_fault_text(SplitFault fault) {
    switch (fault) {
        case SplitFault::TooManyFields:
            return fill(tr("more than %s columns"), {std::to_string(MAX_FIELDS)});
        case SplitFault::OpenQuote:
            return tr("a quote is not closed");
        case SplitFault::TextAfterQuote:
            return tr("text after the closing quote");
        case SplitFault::None:
            break;
    }
    return "";
}

// The first line is a header when its first field is a column's name, in
// capitals or not.
bool same_name(std::string_view field, std::string_view name) {
    return field.size() == name.size() &&
           std::equal(field.begin(), field.end(), name.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

bool is_header(std::string_view first_field) {
    return std::any_of(COLUMNS.begin(), COLUMNS.end(),
                       [&](const Column& column) { return same_name(first_field, column.name); });
}

class Batch {
  public:
    Batch(int output_fd, int error_fd, const BatchSettings& settings)
        : output_fd_(output_fd), error_fd_(error_fd), settings_(settings) {
        out_.reserve(2 * WRITE_SIZE);
        columns_ = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }

    void take(std::string_view line, bool too_long, bool lone_cr) {
        ++line_number_;
        if (lone_cr) {
            refuse(tr("line end CR without LF (a line ends with LF or CR LF)"));
            return;
        }
        if (too_long) {
            refuse(fill(tr("line longer than %s bytes"), {std::to_string(MAX_LINE)}));
            return;
        }
        // A spreadsheet's "CSV UTF-8" starts with a byte-order mark.
        if (line_number_ == 1 && line.starts_with(UTF8_BOM))
            line.remove_prefix(UTF8_BOM.size());
        const std::string_view content = trim_blanks(line, SPACE_AND_TAB);
        if (content.empty() || content.front() == '#')
            return;
        int count = 0;
        if (const SplitFault fault = split_fields(content, fields_, unquoted_, count);
            fault != SplitFault::None) {
            refuse(split_fault_text(fault));
            started_ = true;
            return;
        }
        if (!started_) {
            started_ = true;
            if (is_header(fields_[0])) {
                read_header(count);
                return;
            }
        }
        compute(count);
    }

    // Writes what is left; false when the output failed.
    bool finish() {
        if (settings_.format == OutputFormat::Csv && !header_written_)
            write_csv_header();
        flush();
        return !outcome_.output_failed;
    }

    BatchOutcome& outcome() { return outcome_; }
    bool stopped() const { return outcome_.output_failed || outcome_.bad_header; }

  private:
    void message(const std::string& text) {
        const std::string line =
            "kontur-calc: " + fill(tr("line %s: %s"), {std::to_string(line_number_), text}) + "\n";
        (void)write_all(error_fd_, line);
    }

    void refuse(const std::string& text) {
        message(text);
        ++outcome_.refused;
    }

    // The header names the columns, in any order; x1 to r3 must be there.
    void read_header(int count) {
        columns_.fill(NO_COLUMN);
        header_columns_ = count;
        for (int field = 0; field < count; ++field) {
            const std::string_view name = fields_[static_cast<std::size_t>(field)];
            int found = NO_COLUMN;
            for (int column = 0; column < MAX_FIELDS; ++column)
                if (same_name(name, COLUMNS[static_cast<std::size_t>(column)].name))
                    found = column;
            if (found == NO_COLUMN || columns_[static_cast<std::size_t>(found)] != NO_COLUMN) {
                message(fill(found == NO_COLUMN
                                 ? tr("header: column \"%s\" unknown (x1,y1,r1,x2,y2,r2,r3 and "
                                      "optionally a1,a2,mode)")
                                 : tr("header: column \"%s\" twice (x1,y1,r1,x2,y2,r2,r3 and "
                                      "optionally a1,a2,mode)"),
                             {printable(name)}));
                outcome_.bad_header = true;
                return;
            }
            columns_[static_cast<std::size_t>(found)] = field;
        }
        for (int column = 0; column < MAX_FIELDS; ++column)
            if (COLUMNS[static_cast<std::size_t>(column)].required &&
                columns_[static_cast<std::size_t>(column)] == NO_COLUMN) {
                message(fill(tr("header: column %s missing"),
                             {COLUMNS[static_cast<std::size_t>(column)].name}));
                outcome_.bad_header = true;
                return;
            }
    }

    // Without a header: 7, 9 or 10 fields; with one: as many as it names.
    bool count_fits(int count) const {
        if (header_columns_ != 0)
            return count == header_columns_;
        return count == 7 || count == 9 || count == 10;
    }

    // The field of a column, or none when the line does not have it.
    const std::string_view* field_of(int column, int count) const {
        const int field = columns_[static_cast<std::size_t>(column)];
        if (field == NO_COLUMN || field >= count)
            return nullptr;
        return &fields_[static_cast<std::size_t>(field)];
    }

    void compute(int count) {
        if (!count_fits(count)) {
            refuse(header_columns_ != 0
                       ? fill(tr("%s columns instead of %s (as the header)"),
                              {std::to_string(count), std::to_string(header_columns_)})
                       : fill(tr("%s columns instead of 7 (x1,y1,r1,x2,y2,r2,r3), 9 (with a1,a2) "
                                 "or 10 (with mode)"),
                              {std::to_string(count)}));
            return;
        }
        ContourInput input;
        input.sector_angle_1 = settings_.sector_angle_1;
        input.sector_angle_2 = settings_.sector_angle_2;
        float mode = settings_.display_mode;
        try {
            for (int column = 0; column < MODE_COLUMN; ++column) {
                const std::string_view* field = field_of(column, count);
                const Column& c = COLUMNS[static_cast<std::size_t>(column)];
                float& target = input.*INPUT_FIELDS[static_cast<std::size_t>(column)].member;
                if (field != nullptr || c.required)
                    target = checked_value(c.name, field != nullptr ? *field : "", c.kind,
                                           c.required ? NO_VALUE : target);
            }
            if (const std::string_view* field = field_of(MODE_COLUMN, count);
                field != nullptr && !field->empty())
                mode = checked_display_mode("mode", *field);
        } catch (const CalcArgsError& error) {
            refuse(error.what());
            return;
        }
        const Calculation calculation = calculate(input, mode);
        if (!choice_is_solved(calculation.results, settings_.choice)) {
            refuse(unsolved_choice_text(settings_.choice));
            return;
        }
        write_results(calculation);
        ++outcome_.computed;
    }

    void write_csv_header() {
        out_ += BATCH_CSV_HEADER;
        out_ += '\n';
        header_written_ = true;
    }

    void write_results(const Calculation& calculation) {
        switch (settings_.format) {
            case OutputFormat::Csv: {
                if (!header_written_)
                    write_csv_header();
                std::array<char, 24> lead;
                auto result =
                    std::to_chars(lead.data(), lead.data() + lead.size() - 1, line_number_);
                *result.ptr++ = ',';
                append_csv_rows(out_, calculation, settings_.choice,
                                std::string_view(lead.data(), static_cast<std::size_t>(
                                                                  result.ptr - lead.data())));
                break;
            }
            case OutputFormat::Json:
                append_json_line(
                    out_, calculation,
                    chosen_contours(calculation_contours(calculation), settings_.choice),
                    settings_.choice);
                break;
            case OutputFormat::Text:
                if (outcome_.computed > 0)
                    out_ += '\n';
                out_ += "Zeile " + std::to_string(line_number_) + "\n";
                out_ += text_report(calculation, settings_.choice);
                break;
        }
        if (out_.size() >= WRITE_SIZE)
            flush();
    }

    void flush() {
        if (!outcome_.output_failed && !write_all(output_fd_, out_)) {
            outcome_.output_failed = true;
            const std::string text =
                "kontur-calc: " +
                fill(tr("standard output cannot be written (%s)"), {std::strerror(errno)}) + "\n";
            (void)write_all(error_fd_, text);
        }
        out_.clear();
    }

    int output_fd_, error_fd_;
    const BatchSettings& settings_;
    std::string out_;
    // The fields of the line being taken: views of it, or of unquoted_.
    std::array<std::string_view, MAX_FIELDS> fields_;
    std::array<std::string, MAX_FIELDS> unquoted_;
    std::array<int, MAX_FIELDS> columns_{};  // the field of each column, or NO_COLUMN
    int header_columns_ = 0;                 // fields of the header; 0 without one
    std::int64_t line_number_ = 0;
    bool started_ = false, header_written_ = false;
    BatchOutcome outcome_;
};

}  // namespace

BatchOutcome run_batch(int input_fd, int output_fd, int error_fd, const BatchSettings& settings) {
    LineReader reader(input_fd);
    Batch batch(output_fd, error_fd, settings);
    std::string_view line;
    bool too_long = false, lone_cr = false;
    while (!batch.stopped() && reader.next(line, too_long, lone_cr))
        batch.take(line, too_long, lone_cr);
    if (reader.failed()) {
        batch.outcome().input_failed = true;
        const std::string text =
            "kontur-calc: " +
            fill(tr("--batch: the input cannot be read (%s)"), {std::strerror(reader.error())}) +
            "\n";
        (void)write_all(error_fd, text);
    }
    if (!batch.outcome().bad_header)
        batch.finish();
    return batch.outcome();
}

}  // namespace kontur
