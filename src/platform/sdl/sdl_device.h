// The interactive device: an SDL2 window showing the 640 x 480 picture scaled
// by whole multiples, keys from the keyboard, the tone through SDL audio.
// The picture is drawn straight into the window's own pixels, converted and
// enlarged in one pass, and only the rows that changed are redrawn and sent.
#pragma once

#include <SDL.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdl/sdl_tone.h"
#include "platform/sdl/window_save.h"
#include "platform/sdl/x11_window.h"
#include "present/changed_rows.h"
#include "screen/screen.h"

namespace kontur {

// The user closed the window: the program ends cleanly.
class WindowClosed : public std::exception {
  public:
    const char* what() const noexcept override { return "window closed"; }
};

class SdlDevice : public Device {
  public:
    // Throws std::runtime_error when no window can be opened, also when the only
    // video driver left would draw into memory (no display).
    SdlDevice();
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    // Draws the rows that changed since the last picture; nothing when the Screen
    // has not changed.
    void present(const Frame& frame) override;
    // Starts a tone asked for, then, when no key is waiting, sleeps until an event
    // comes (while a tone sounds, at most until it has ended, to close the sound
    // device): a waiting program uses no processor time and no timer wakes it.
    std::string poll_key() override;
    void flush_keyboard() override;
    // The tone starts when the program next asks for a key, just after its
    // picture is shown, so that opening the sound device never delays a picture.
    void beep(double frequency, double seconds) override;

    // Ctrl+S saves through save from now on (it must outlive the device); without
    // it, or before a calculation has been shown, Ctrl+S is refused with the tone.
    void save_with(const WindowSave& save) { save_ = &save; }

    // A message box for failures before the first picture; falls back to nothing.
    static void show_error(const std::string& title, const std::string& message);

  private:
    void open_video();
    void set_icon();
    void release();
    void take_events();
    void wait_for_event();
    void handle_event(const SDL_Event& event);
    void toggle_fullscreen();
    void save_on_request();
    void set_title(const std::string& title);
    // The program's name, or on a result page its display mode.
    void show_screen_title();
    // The part of the window surface that the window shows: all of it, except
    // where SDL believes the window larger than the X server has it.
    SDL_Point visible_area(const SDL_Surface& surface) const;
    // Draws what changed of the frame into the window and sends it to the screen.
    void draw(const Frame& frame);
    // A surface the conversion cannot write, or one smaller than the picture:
    // SDL converts, scales and clips from a copy of the picture into target.
    void draw_through_copy(const Frame& frame, SDL_Surface& surface, SDL_Rect target);
    // After the window was uncovered, resized or changed to or from full screen.
    void redraw_whole();

    SDL_Window* window_ = nullptr;
    X11WindowWatch x11_;
    SdlTone tone_;
    bool window_shown_ = false;
    std::deque<std::string> keys_;
    const WindowSave* save_ = nullptr;
    bool title_says_saved_ = false;  // until the next key reaches the program
    std::string title_;              // as the window shows it
    // The picture last drawn, kept to redraw it into a new window surface.
    Frame frame_{nullptr, nullptr, false};
    ChangedRows changed_;
    // The window surface drawn into last, as SDL gave it, and the part of it that
    // the window shows: a new one (after a resize or a change to full screen) is
    // drawn whole.
    SDL_Surface* surface_ = nullptr;
    SDL_Point area_{0, 0};
    bool whole_asked_ = false;
    std::vector<SDL_Rect> rects_;
    std::vector<std::uint8_t> copy_;
};

}  // namespace kontur
