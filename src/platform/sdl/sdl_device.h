// The interactive device: an SDL2 window showing the 640 x 480 picture scaled
// by whole multiples, keys from the keyboard, the tone through SDL audio.
#pragma once

#include <SDL.h>

#include <deque>
#include <stdexcept>
#include <string>

#include "platform/sdl/sdl_tone.h"
#include "screen/frame_tracker.h"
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

    // Draws the picture only when the Screen changed since the last one drawn.
    void present(const Frame& frame) override;
    // Starts a tone asked for, then, when no key is waiting, sleeps until an event
    // comes (while a tone sounds, at most until it has ended, to close the sound
    // device): a waiting program uses no processor time and no timer wakes it.
    std::string poll_key() override;
    void flush_keyboard() override;
    // The tone starts when the program next asks for a key, just after its
    // picture is shown, so that opening the sound device never delays a picture.
    void beep(double frequency, double seconds) override;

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
    void compose();
    void render();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SdlTone tone_;
    bool window_shown_ = false;
    std::deque<std::string> keys_;
    FrameTracker shown_;
};

}  // namespace kontur
