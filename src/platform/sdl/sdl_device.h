// The interactive device: an SDL2 window showing the 640 x 480 picture scaled
// by whole multiples, keys from the keyboard, the tone through SDL audio.
#pragma once

#include <SDL.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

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

    void present(const Frame& frame) override;
    std::string poll_key() override;
    void flush_keyboard() override;
    void beep(double frequency, double seconds) override;

    // A message box for failures before the first picture; falls back to nothing.
    static void show_error(const std::string& title, const std::string& message);

  private:
    void open_video();
    void set_icon();
    void open_audio();
    void release();
    void handle_event(const SDL_Event& event);
    void toggle_fullscreen();
    void compose();
    void render();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    int audio_rate_ = 0;
    bool window_shown_ = false;
    std::deque<std::string> keys_;
    FrameTracker shown_;
};

}  // namespace kontur
