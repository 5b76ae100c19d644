#include "platform/sdl/sdl_tone.h"

#include <cmath>

#include "platform/sdl/quiet_stderr.h"

namespace kontur {

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr Uint16 BUFFER_SAMPLES = 1024;
constexpr Sint16 AMPLITUDE = 6000;
// The device stays open this long after a tone's last sample was due, so that
// the back end has played it out before the device goes.
constexpr Uint64 CLOSE_MARGIN_MS = 100;
// A back end that still holds sound this long after it was due (a device that
// went away) is closed all the same.
constexpr Uint64 LONGEST_DRAIN_MS = 1000;

}  // namespace

SdlTone::~SdlTone() {
    close();
}

void SdlTone::ask(double frequency, double seconds) {
    if (frequency <= 0 || seconds <= 0)
        return;
    asked_ = true;
    frequency_ = frequency;
    seconds_ = seconds;
}

void SdlTone::start_asked() {
    if (!asked_)
        return;
    asked_ = false;
    if (!open())
        return;
    const auto samples = static_cast<std::size_t>(seconds_ * rate_);
    const double period = rate_ / frequency_;
    wave_.resize(samples);
    for (std::size_t i = 0; i < samples; ++i)
        wave_[i] = std::fmod(static_cast<double>(i), period) < period / 2 ? AMPLITUDE : -AMPLITUDE;
    SDL_ClearQueuedAudio(device_);  // a tone still sounding gives way to the new one
    SDL_QueueAudio(device_, wave_.data(), static_cast<Uint32>(wave_.size() * sizeof(Sint16)));
    close_at_ms_ =
        SDL_GetTicks64() + static_cast<Uint64>(std::ceil(seconds_ * 1000)) + CLOSE_MARGIN_MS;
    give_up_at_ms_ = close_at_ms_ + LONGEST_DRAIN_MS;
}

int SdlTone::ms_until_close() const {
    if (device_ == 0)
        return -1;
    const Uint64 now = SDL_GetTicks64();
    return now >= close_at_ms_ ? 0 : static_cast<int>(close_at_ms_ - now);
}

void SdlTone::close_if_ended() {
    if (device_ == 0 || SDL_GetTicks64() < close_at_ms_)
        return;
    const Uint64 now = SDL_GetTicks64();
    if (SDL_GetQueuedAudioSize(device_) > 0 && now < give_up_at_ms_) {
        close_at_ms_ = now + CLOSE_MARGIN_MS;  // the back end fell behind
        return;
    }
    close();
}

bool SdlTone::open() {
    if (device_ != 0)
        return true;
    if (unavailable_)
        return false;
    device_ = with_quiet_stderr([this]() -> SDL_AudioDeviceID {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return 0;
        SDL_AudioSpec wanted{}, got{};
        wanted.freq = SAMPLE_RATE;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = BUFFER_SAMPLES;
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
        if (id == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return 0;
        }
        rate_ = got.freq;
        return id;
    });
    if (device_ == 0) {
        unavailable_ = true;
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlTone::close() {
    if (device_ == 0)
        return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

}  // namespace kontur
