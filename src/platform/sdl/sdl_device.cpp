#include "platform/sdl/sdl_device.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "icon/icon.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/x11_teardown.h"
#include "screen/frame_pixels.h"
#include "screen/keys.h"
#include "text/cp437.h"

namespace kontur {

namespace {

// After SDL_WaitEvent failed, which it only does when SDL itself is broken: a
// pause before the caller asks again, so a fault never spins the processor.
constexpr Uint32 FAILED_WAIT_PAUSE_MS = 100;

// The keys that arrive as key presses rather than text, by their names in keys.h.
constexpr std::array<std::pair<SDL_Keycode, std::string_view>, 27> KEYDOWN_NAMES = {{
    {SDLK_RETURN, "Enter"},
    {SDLK_KP_ENTER, "Enter"},
    {SDLK_BACKSPACE, "Backspace"},
    {SDLK_ESCAPE, "Escape"},
    {SDLK_TAB, "Tab"},
    {SDLK_UP, "Up"},
    {SDLK_DOWN, "Down"},
    {SDLK_LEFT, "Left"},
    {SDLK_RIGHT, "Right"},
    {SDLK_HOME, "Home"},
    {SDLK_END, "End"},
    {SDLK_PAGEUP, "PageUp"},
    {SDLK_PAGEDOWN, "PageDown"},
    {SDLK_INSERT, "Insert"},
    {SDLK_DELETE, "Delete"},
    {SDLK_F1, "F1"},
    {SDLK_F2, "F2"},
    {SDLK_F3, "F3"},
    {SDLK_F4, "F4"},
    {SDLK_F5, "F5"},
    {SDLK_F6, "F6"},
    {SDLK_F7, "F7"},
    {SDLK_F8, "F8"},
    {SDLK_F9, "F9"},
    {SDLK_F10, "F10"},
    {SDLK_F11, "F11"},
    {SDLK_F12, "F12"},
}};

std::string key_of_keydown(const SDL_Keysym& sym) {
    for (const auto& [code, name] : KEYDOWN_NAMES)
        if (sym.sym == code)
            return key_from_name(name);
    return "";  // characters arrive as text input; modifiers alone are no keys
}

// SDL's video drivers that show nothing on any screen.
bool draws_into_memory(const char* driver) {
    if (driver == nullptr)
        return true;
    for (const char* name : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, name) == 0)
            return true;
    return false;
}

bool is_fullscreen_toggle(const SDL_Keysym& sym) {
    return (sym.sym == SDLK_RETURN || sym.sym == SDLK_KP_ENTER) && (sym.mod & KMOD_ALT) != 0;
}

}  // namespace

SdlDevice::SdlDevice() {
    open_video();
    int scale = 1;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w >= 2 * SCREEN_WIDTH + 64 &&
        desktop.h >= 2 * SCREEN_HEIGHT + 96)
        scale = 2;
    // Hidden until the first picture is ready, so the window appears once, already
    // showing it.
    window_ = SDL_CreateWindow("Konturberechnungsprogramm (Kreise)", SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ != nullptr) {
        set_icon();
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (renderer_ != nullptr)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (texture_ == nullptr) {
        const std::string reason = SDL_GetError();
        release();
        throw std::runtime_error("cannot open a window: " + reason);
    }
    SDL_RenderSetLogicalSize(renderer_, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    SDL_StartTextInput();
}

void SdlDevice::set_icon() {
    const IconImage icon = make_icon(WINDOW_ICON_SIZE);
    std::vector<std::uint32_t> argb = icon_argb(icon);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        argb.data(), icon.size, icon.size, 32, icon.size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return;  // a window without its icon is still a window
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void SdlDevice::open_video() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // The picture is converted on the CPU anyway and only scaled by whole pixels:
    // SDL's software renderer does that without setting up a graphics driver, which
    // would cost more start-up time than the program spends on all its screens.
    // A user's SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION still wins.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Probing the video back ends prints their complaints (no XDG_RUNTIME_DIR, no
    // Wayland socket) on standard error; the program says itself what went wrong.
    if (with_quiet_stderr([] { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }) != 0)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    // Without a display SDL falls back to a driver that draws into memory: a window
    // nobody can see, waiting for keys nobody can type. Only a user who asked for
    // such a driver gets it.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr &&
        draws_into_memory(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        throw std::runtime_error("found no display to open a window on");
    }
}

SdlDevice::~SdlDevice() {
    release();
}

void SdlDevice::release() {
    tone_.close();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0)
        ignore_x_errors_from_now_on();
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
}

void SdlDevice::show_error(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

void SdlDevice::compose() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

void SdlDevice::render() {
    compose();
    SDL_RenderPresent(renderer_);
}

void SdlDevice::present(const Frame& frame) {
    if (!shown_.take_if_changed(frame))
        return;  // nothing changed since the last picture
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &target, &pitch) != 0)
        return;
    frame_to_colour_pixels(frame, PixelLayout::Argb8888, static_cast<std::uint8_t*>(target),
                           static_cast<std::size_t>(pitch));
    SDL_UnlockTexture(texture_);
    // The first picture is composed before the window is mapped and handed over
    // right after, so the window never shows an empty frame.
    compose();
    if (!window_shown_) {
        SDL_ShowWindow(window_);
        window_shown_ = true;
    }
    SDL_RenderPresent(renderer_);
}

void SdlDevice::toggle_fullscreen() {
    // The desktop's own mode: nothing is switched, and the renderer keeps scaling by
    // whole pixels, centred, with black around.
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    render();
}

void SdlDevice::handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            throw WindowClosed();
        case SDL_TEXTINPUT:
            for (char c : utf8_to_cp437(event.text.text))
                keys_.emplace_back(1, c);
            break;
        case SDL_KEYDOWN: {
            // Alt+Enter belongs to the window, as on a PC, and is no key of the program.
            if (is_fullscreen_toggle(event.key.keysym)) {
                if (event.key.repeat == 0)
                    toggle_fullscreen();
                break;
            }
            std::string key = key_of_keydown(event.key.keysym);
            if (!key.empty())
                keys_.push_back(key);
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                render();
            break;
        default:
            break;
    }
}

void SdlDevice::take_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle_event(event);
}

void SdlDevice::wait_for_event() {
    SDL_Event event;
    const int until_close = tone_.ms_until_close();
    const bool got = until_close < 0 ? SDL_WaitEvent(&event) == 1
                                     : SDL_WaitEventTimeout(&event, until_close) == 1;
    if (got) {
        handle_event(event);
        take_events();
    } else if (until_close < 0) {
        SDL_Delay(FAILED_WAIT_PAUSE_MS);
    }
    tone_.close_if_ended();
}

std::string SdlDevice::poll_key() {
    tone_.start_asked();
    take_events();
    if (keys_.empty())
        wait_for_event();
    if (keys_.empty())
        return "";
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
}

void SdlDevice::flush_keyboard() {
    take_events();
    keys_.clear();
}

void SdlDevice::beep(double frequency, double seconds) {
    tone_.ask(frequency, seconds);
}

}  // namespace kontur
