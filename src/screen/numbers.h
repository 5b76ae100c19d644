// Conversions between single-precision numbers and text: the free-format text
// of a number, reading a number from text, and writing a number at the text
// cursor, plain or through a picture.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kontur {

class Screen;

// A short text held in place, without the heap: the form the number
// conversions take on the drawing paths. Characters beyond the capacity are
// dropped (no conversion here comes near it).
template <std::size_t N>
class CharBuffer {
  public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char& operator[](std::size_t i) { return chars_[i]; }
    char operator[](std::size_t i) const { return chars_[i]; }
    std::string_view view() const { return {chars_.data(), size_}; }
    operator std::string_view() const { return view(); }

    void push_back(char c) {
        if (size_ < N)
            chars_[size_++] = c;
    }
    void append(std::string_view text) {
        for (char c : text)
            push_back(c);
    }
    void append(std::size_t count, char c) {
        for (std::size_t i = 0; i < count; ++i)
            push_back(c);
    }
    // Shortens, or lengthens with fill.
    void resize(std::size_t length, char fill = '0') {
        while (size_ < length && size_ < N)
            chars_[size_++] = fill;
        if (length < size_)
            size_ = length;
    }

  private:
    std::array<char, N> chars_{};
    std::size_t size_ = 0;
};

// Room for every text a number conversion gives.
using NumberText = CharBuffer<32>;

// Free-format text: seven significant digits, trailing zeros dropped, plain
// form when it fits in seven integer and seven fractional digits, otherwise
// exponent form; a leading "-" or blank. 1.5 -> " 1.5", 0.25 -> " .25",
// 0.05235988 -> " 5.235988E-02".
std::string number_text(float x);
// The same text in a fixed buffer.
NumberText number_text_buffer(float x);

// Reads a decimal number from the start of t after any leading blanks (sign,
// digits, ".", digits, exponent); what follows is ignored; no number there
// gives 0.
double parse_number(std::string_view t);

// x through a picture: "#" digit positions, "." the decimal point, every other
// character copied. "(####.###)" of 12.5 -> "(  12.500)".
std::string picture_text(std::string_view picture, float x);

// number_text of x and one blank at the cursor, then a line end.
void print_value(Screen& screen, float x);
// picture_text of x at the cursor (no line end).
void print_number(Screen& screen, std::string_view picture, float x);

}  // namespace kontur
