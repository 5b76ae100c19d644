// make_alphaw INPUT.txt OUTPUT.WRT
//
// Builds the bitmap font file ALPHAW.WRT from its readable source text (data/alphaw.txt).
// The output is a 7-byte memory-image header (FDh, segment, offset, length) followed by
// 124 glyph slots of 28 bytes, one for each code page 437 code from 33 to 156, each
// holding one glyph image (font/image_format.h).
// The input format is described in the comment header of data/alphaw.txt.

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "font/glyph_font.h"
#include "font/image_format.h"

namespace kontur {
namespace {

using FontTable = std::array<std::uint8_t, GLYPH_TABLE_BYTES>;

// A glyph as written in the source: its rows of attribute characters.
struct GlyphSource {
    int code = 0;
    int line = 0;  // line of its "code" header, for messages
    std::vector<std::string> rows;
};

// A malformed input, with the line it was found on.
class SourceError : public std::runtime_error {
  public:
    SourceError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

std::string strip_trailing_space(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

bool is_code_header(const std::string& text) {
    return text == "code" || text.starts_with("code ") || text.starts_with("code\t");
}

// The attribute a source character stands for, or nothing for a character that is no pixel.
std::optional<int> pixel_attribute(char c) {
    if (c == '.') {
        return 0;
    }
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return std::nullopt;
}

// Reads the decimal code of a "code N label" header; the label is free text and ignored.
int parse_code(const std::string& text, int line) {
    std::size_t pos = 4;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
        ++pos;
    }
    const std::size_t digits_begin = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - digits_begin < 4) {
        ++pos;
    }
    const bool ends_cleanly = pos == text.size() || text[pos] == ' ' || text[pos] == '\t';
    if (pos == digits_begin || !ends_cleanly) {
        throw SourceError(line, "expected \"code N\" with a decimal character code");
    }
    const int code = std::stoi(text.substr(digits_begin, pos - digits_begin));
    if (code < GLYPH_FIRST_CODE || code > GLYPH_LAST_CODE) {
        throw SourceError(line, "character code " + std::to_string(code) + " outside " +
                                    std::to_string(GLYPH_FIRST_CODE) + ".." +
                                    std::to_string(GLYPH_LAST_CODE));
    }
    return code;
}

void check_row(const std::string& row, const GlyphSource& glyph, int line) {
    for (char c : row) {
        if (!pixel_attribute(c)) {
            throw SourceError(
                line, std::string("bad pixel character '") + c + "' (use '.' or a hex digit)");
        }
    }
    if (row.size() > GLYPH_MAX_SIZE) {
        throw SourceError(line, "row wider than " + std::to_string(GLYPH_MAX_SIZE) + " pixels");
    }
    if (!glyph.rows.empty() && row.size() != glyph.rows.front().size()) {
        throw SourceError(line, "row width differs from the glyph's first row");
    }
    if (glyph.rows.size() == GLYPH_MAX_SIZE) {
        throw SourceError(line, "glyph taller than " + std::to_string(GLYPH_MAX_SIZE) + " rows");
    }
}

class SourceParser {
  public:
    void add_line(const std::string& raw) {
        ++line_;
        const std::string text = strip_trailing_space(raw);
        if (text.starts_with("#")) {
            return;
        }
        if (text.empty()) {
            finish_glyph();
            return;
        }
        if (is_code_header(text)) {
            start_glyph(parse_code(text, line_));
            return;
        }
        if (!current_) {
            throw SourceError(line_, "pixel row outside a glyph block (missing \"code N\" line?)");
        }
        check_row(text, *current_, line_);
        current_->rows.push_back(text);
    }

    std::vector<GlyphSource> finish() {
        finish_glyph();
        return std::move(glyphs_);
    }

  private:
    void start_glyph(int code) {
        finish_glyph();
        if (const auto seen = first_line_of_.find(code); seen != first_line_of_.end()) {
            throw SourceError(line_, "duplicate character code " + std::to_string(code) +
                                         " (first defined on line " + std::to_string(seen->second) +
                                         ")");
        }
        first_line_of_[code] = line_;
        current_ = GlyphSource{code, line_, {}};
    }

    void finish_glyph() {
        if (!current_) {
            return;
        }
        if (current_->rows.empty()) {
            throw SourceError(current_->line,
                              "glyph " + std::to_string(current_->code) + " has no pixel rows");
        }
        glyphs_.push_back(std::move(*current_));
        current_.reset();
    }

    int line_ = 0;
    std::optional<GlyphSource> current_;
    std::vector<GlyphSource> glyphs_;
    std::map<int, int> first_line_of_;
};

void put_word(std::uint8_t* at, int value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Writes one glyph into its slot in the font's image format.
void encode_glyph(const GlyphSource& glyph, FontTable& table) {
    const std::span<std::uint8_t> slot(
        table.data() + (glyph.code - GLYPH_FIRST_CODE) * GLYPH_SLOT_BYTES, GLYPH_SLOT_BYTES);
    const ImageSize size{static_cast<int>(glyph.rows.front().size()),
                         static_cast<int>(glyph.rows.size())};
    write_image_size(slot, size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            add_image_attribute(slot, size, y, x, *pixel_attribute(glyph.rows[y][x]));
}

FontTable build_table(const std::vector<GlyphSource>& glyphs) {
    FontTable table{};  // codes without a glyph keep an empty slot
    for (const GlyphSource& glyph : glyphs) {
        encode_glyph(glyph, table);
    }
    return table;
}

std::vector<GlyphSource> read_source(std::istream& in) {
    SourceParser parser;
    std::string line;
    while (std::getline(in, line)) {
        parser.add_line(line);
    }
    return parser.finish();
}

bool write_font_file(const std::string& path, const FontTable& table) {
    std::array<std::uint8_t, GLYPH_FILE_HEADER_BYTES> header{
        GLYPH_FILE_SIGNATURE};  // segment and offset stay 0
    put_word(header.data() + 5, GLYPH_TABLE_BYTES);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), header.size());
    out.write(reinterpret_cast<const char*>(table.data()),
              static_cast<std::streamsize>(table.size()));
    out.close();
    return static_cast<bool>(out);
}

int run(const std::string& input_path, const std::string& output_path) {
    std::ifstream in(input_path);
    if (!in) {
        std::cerr << "make_alphaw: cannot open " << input_path << "\n";
        return 1;
    }
    FontTable table;
    try {
        table = build_table(read_source(in));
    } catch (const SourceError& error) {
        std::cerr << input_path << ":" << error.line() << ": " << error.what() << "\n";
        return 1;
    }
    if (in.bad()) {
        std::cerr << "make_alphaw: error reading " << input_path << "\n";
        return 1;
    }
    if (!write_font_file(output_path, table)) {
        std::cerr << "make_alphaw: cannot write " << output_path << "\n";
        std::remove(output_path.c_str());  // leave no half-written font behind
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace kontur

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_alphaw INPUT.txt OUTPUT.WRT\n";
        return 2;
    }
    return kontur::run(argv[1], argv[2]);
}
