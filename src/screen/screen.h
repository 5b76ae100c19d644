// Screen: the 640 x 480 surface of 16 attributes, its palette, the 80 x 30 text
// grid over it, the keyboard and the tone. Every pixel the program shows is
// written here; the Device only presents the picture and delivers keys.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"  // the attribute names, which the entered colours start from

namespace kontur {

inline constexpr int SCREEN_WIDTH = 640;
inline constexpr int SCREEN_HEIGHT = 480;
// The last column and row of pixels: the bottom-right corner.
inline constexpr int SCREEN_RIGHT = SCREEN_WIDTH - 1;
inline constexpr int SCREEN_BOTTOM = SCREEN_HEIGHT - 1;
inline constexpr int TEXT_COLUMNS = 80;
inline constexpr int TEXT_ROWS = 30;
inline constexpr int CELL_WIDTH = 8;
inline constexpr int CELL_HEIGHT = 16;

inline constexpr double BEEP_FREQUENCY = 37.0;
inline constexpr double BEEP_SECONDS = 5.0 / 18.2;

// A Screen operation that cannot be carried out. The program's error trap
// catches exactly this type.
class ScreenFault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Palette entry: red, green, blue of 6 bits each.
struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0;
};
using Palette = std::array<PaletteEntry, ATTRIBUTE_COUNT>;

// The standard VGA default colours.
Palette vga_default_palette();
// A 6-bit channel as 8 bits (0..63 to 0..255), as shots and windows show it.
std::uint8_t channel_to_8bit(std::uint8_t six_bit);

// The picture as a device presents it.
struct Frame {
    const std::uint8_t* pixels;  // SCREEN_WIDTH * SCREEN_HEIGHT attributes, row by row
    const Palette* palette;
    bool graphics;
    // The Screen's change count when the frame was taken: equal counts of one
    // Screen mean the same picture.
    std::uint64_t change_count = 0;
};

// The platform: shows the picture, delivers keys, makes the tone.
// Key strings: a printable key is its one code page 437 character; Enter "\r",
// Backspace "\b", Escape "\x1b", Tab "\t"; a key without a character is "\0"
// followed by its PC scan code.
class Device {
  public:
    virtual ~Device() = default;
    // Called whenever the program asks for a key, so the picture appears when it
    // waits; a frame whose change count the device has shown already needs nothing.
    virtual void present(const Frame& frame) = 0;
    // "" when no key is waiting. Every caller asks again until a key comes, so a
    // device may block until something happens rather than return at once.
    virtual std::string poll_key() = 0;
    virtual void flush_keyboard() = 0;
    virtual void beep(double frequency, double seconds) = 0;
};

// The device of a screen drawn only to be read back (an icon, an export's label
// places): it shows nothing, has no keys and stays silent.
class DrawingOnlyDevice : public Device {
  public:
    void present(const Frame&) override {}
    std::string poll_key() override { return ""; }
    void flush_keyboard() override {}
    void beep(double, double) override {}
};

class Screen {
  public:
    explicit Screen(Device& device);

    // Mode and whole-screen state.
    void set_graphics_mode(bool on);
    void clear_screen();
    void set_palette(int attribute, int red, int green, int blue);
    const Palette& palette() const { return palette_; }

    // Text grid.
    void set_text_colour(int attribute);
    void locate(int row, int column);
    // Writes code page 437 text at the cursor; with line_end the cursor then
    // goes to column 1 of the next row (a line end on row 30 scrolls).
    void print_text(std::string_view text, bool line_end = false);
    void print_spaces(int count);
    // Reads one entry at the cursor: echo, Backspace, Enter; trimmed result.
    std::string read_field();

    // Keyboard and tone.
    std::string poll_key();
    void flush_keyboard();
    void beep();

    // Raster operations. Fractional positions round to the nearest pixel,
    // halves to even; everything outside the screen is clipped.
    void draw_line(double x1, double y1, double x2, double y2, int attribute);
    void draw_line(PlanePoint from, PlanePoint to, int attribute) {
        draw_line(from.x, from.y, to.x, to.y, attribute);
    }
    void draw_box(double x1, double y1, double x2, double y2, int attribute);
    void fill_box(double x1, double y1, double x2, double y2, int attribute);
    void draw_circle(double cx, double cy, double radius, int attribute);
    // Arc counter-clockwise on the screen from start to end (radians), through
    // angle 0 when start is the larger.
    void draw_arc(double cx, double cy, double radius, int attribute, double start, double end);
    void flood_fill(double x, double y, int paint, int border);
    // Exclusive-or of a block of attributes, width x height, row r starting at
    // attributes + r * stride, with its top-left corner at (left, top), as a
    // glyph image combines with the picture. The block must lie wholly on the screen,
    // else ScreenFault. With a stride of XOR_WORD and the bytes past the width 0,
    // each row is combined as one word.
    static constexpr int XOR_WORD = 8;
    void xor_block(int left, int top, int width, int height, const std::uint8_t* attributes,
                   int stride);

    // Direct access for readers (tests, shots, devices).
    const std::uint8_t* pixels() const { return pixels_.data(); }
    std::uint8_t pixel_at(int x, int y) const { return pixels_[y * SCREEN_WIDTH + x]; }
    // The frame's change count moves with every operation that may change a
    // pixel, the palette or the mode; it stays put while the program only reads
    // the screen, moves the cursor or waits.
    Frame frame() const { return Frame{pixels_.data(), &palette_, graphics_, change_count_}; }

  private:
    void changed() { ++change_count_; }
    void put_pixel(int x, int y, int attribute);
    // Pixels left..right of the rows top..bottom, all on the screen.
    void fill_rows(int left, int right, int top, int bottom, std::uint8_t value);
    void write_char(unsigned char code);
    void line_end();
    void scroll_up();
    void draw_cell(int row, int column, unsigned char code, int attribute);
    void rasterise_circle(double cx, double cy, double radius, int attribute, bool arc,
                          double start, double end);
    void plot_circle_steps(int cx, int cy, double r, int attribute, bool arc, double start,
                           double end);

    Device& device_;
    std::vector<std::uint8_t> pixels_;
    Palette palette_;
    bool graphics_ = false;
    int text_colour_ = LIGHT_GREY;
    int row_ = 1;
    int column_ = 1;  // 81 means "past the last column": the next character wraps
    std::uint64_t change_count_ = 0;
    // flood_fill's working memory, allocated once with the screen.
    std::vector<std::uint8_t> fill_seen_;
    std::uint8_t fill_mark_ = 0;
    std::vector<int> fill_stack_;
};

// The text grid read back from the pixels: a cell all attribute 0 is a blank,
// a cell showing exactly one text-font glyph in one attribute over 0 is that
// character, anything else '#'. Rows are UTF-8, 80 characters each.
std::vector<std::string> read_text_grid(const std::uint8_t* pixels);
// One row (1..30) of the grid.
std::string read_text_row(const std::uint8_t* pixels, int row);

}  // namespace kontur
