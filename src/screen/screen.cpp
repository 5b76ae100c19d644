// The screen's whole-picture state (mode, palette) and its way to the device.
#include "screen/screen.h"

#include <algorithm>

#include "model/model.h"
#include "screen/raster_rules.h"

namespace kontur {

// Channels are in the 6-bit range 0 to 63, the same range set_palette clamps to.
Palette vga_default_palette() {
    static constexpr std::uint8_t RGB[ATTRIBUTE_COUNT][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    Palette palette;
    for (int i = 0; i < ATTRIBUTE_COUNT; ++i)
        palette[i] = {RGB[i][0], RGB[i][1], RGB[i][2]};
    return palette;
}

std::uint8_t channel_to_8bit(std::uint8_t six_bit) {
    // Adding 31, just under half of 63, rounds to the nearest value: 21 gives (5355 + 31) / 63 =
    // 85, and 63 gives 255. Inputs above 63 count as 63, so the result fits a byte.
    return static_cast<std::uint8_t>((std::min<int>(six_bit, 63) * 255 + 31) / 63);
}

Screen::Screen(Device& device)
    : device_(device),
      pixels_(SCREEN_WIDTH * SCREEN_HEIGHT, 0),
      palette_(vga_default_palette()),
      fill_seen_(SCREEN_WIDTH * SCREEN_HEIGHT, 0) {
    fill_stack_.reserve(SCREEN_WIDTH * SCREEN_HEIGHT);  // each pixel is pushed at most once
}

// --- Mode and whole-screen state -------------------------------------------

void Screen::set_graphics_mode(bool on) {
    changed();
    graphics_ = on;
    // Switching the mode either way also drops any palette changes, which clear_screen keeps.
    palette_ = vga_default_palette();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    row_ = column_ = 1;
}

void Screen::clear_screen() {
    changed();
    // A full-width fill lets fill_rows clear the picture with a single memset.
    fill_rows(0, SCREEN_RIGHT, 0, SCREEN_BOTTOM, 0);
    row_ = column_ = 1;
}

void Screen::set_palette(int attribute, int red, int green, int blue) {
    // Checked before anything changes, so a bad attribute leaves the palette as it was. Channels
    // are clamped instead: 70 is stored as 63 and -5 as 0.
    if (attribute < 0 || attribute >= ATTRIBUTE_COUNT)
        throw ScreenFault("palette attribute out of range");
    changed();
    auto channel = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 63)); };
    palette_[attribute] = {channel(red), channel(green), channel(blue)};
}

// --- Keyboard and tone -------------------------------------------------------

std::string Screen::poll_key() {
    // Presenting comes before the key is read, so a program that loops on poll_key shows what it
    // has drawn so far.
    device_.present(frame());
    return device_.poll_key();
}

void Screen::flush_keyboard() {
    device_.flush_keyboard();
}

void Screen::beep() {
    device_.beep(BEEP_FREQUENCY, BEEP_SECONDS);
}

}  // namespace kontur
