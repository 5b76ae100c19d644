// A short text held in place, without the heap: the form the number
// conversions take on the drawing paths.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kontur {

// Characters beyond the capacity are dropped (no conversion here comes near it).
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

}  // namespace kontur
