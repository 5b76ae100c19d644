// The tone through SDL audio: a square wave, started without waiting for it to
// end. The sound device is open only while a tone sounds: it is opened for a
// tone and closed, with SDL's audio subsystem, when the tone has ended, because
// an open device and some audio back ends keep threads that wake many times a
// second. A machine without a sound device is silent.
#pragma once

#include <SDL.h>

#include <vector>

namespace kontur {

class SdlTone {
  public:
    SdlTone() = default;
    ~SdlTone();
    SdlTone(const SdlTone&) = delete;
    SdlTone& operator=(const SdlTone&) = delete;

    // Asks for a tone; it starts at the next start_asked(), replacing a tone
    // still sounding, so that tones never pile up.
    void ask(double frequency, double seconds);
    void start_asked();
    // Milliseconds until the sound device is to be closed; -1 while it is closed.
    int ms_until_close() const;
    // Closes the sound device once the tone has ended.
    void close_if_ended();
    // Ends a tone at once and closes the sound device, before SDL itself goes.
    void close();

  private:
    bool open();

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    bool unavailable_ = false;  // opening failed once: no sound device
    bool asked_ = false;
    double frequency_ = 0;
    double seconds_ = 0;
    Uint64 close_at_ms_ = 0;
    Uint64 give_up_at_ms_ = 0;
    std::vector<Sint16> wave_;
};

}  // namespace kontur
