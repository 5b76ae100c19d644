#include "platform/sdl/sdl_device.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "icon/icon.h"
#include "language/language.h"
#include "platform/sdl/quiet_stderr.h"
#include "present/frame_pixels.h"
#include "present/scaled_pixels.h"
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

constexpr const char* WINDOW_TITLE = "Konturberechnungsprogramm (Kreise)";
// The title of a result page begins with the program's name.
constexpr const char* TITLE_LEAD = "Kontur \u2013 ";

bool is_fullscreen_toggle(const SDL_Keysym& sym) {
    return (sym.sym == SDLK_RETURN || sym.sym == SDLK_KP_ENTER) && (sym.mod & KMOD_ALT) != 0;
}

bool is_save_request(const SDL_Keysym& sym) {
    return sym.sym == SDLK_s && (sym.mod & KMOD_CTRL) != 0 && (sym.mod & KMOD_ALT) == 0;
}

// The 32-bit layout of a surface's pixels, when it is one the conversion writes.
std::optional<PixelLayout> layout_of(const SDL_PixelFormat& format) {
    if (format.BytesPerPixel != 4)
        return std::nullopt;
    for (const PixelLayout layout : {PixelLayout::Argb8888, PixelLayout::RgbaBytes}) {
        // Pure red, green and blue in the layout are the surface's channel masks.
        Palette primaries{};
        primaries[1].red = primaries[2].green = primaries[3].blue = 63;
        const auto colours = colour_table(primaries, layout);
        const std::uint32_t alpha = colours[0];
        if (format.Rmask == (colours[1] & ~alpha) && format.Gmask == (colours[2] & ~alpha) &&
            format.Bmask == (colours[3] & ~alpha))
            return layout;
    }
    return std::nullopt;
}

// Where the picture stands in a window of this many pixels: the largest whole
// multiple that fits, centred.
struct Placement {
    int scale = 1, left = 0, top = 0;
};

Placement place_picture(int width, int height) {
    Placement place;
    place.scale = std::max(1, std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT));
    place.left = (width - SCREEN_WIDTH * place.scale) / 2;
    place.top = (height - SCREEN_HEIGHT * place.scale) / 2;
    return place;
}

// The bands' rows of the frame, enlarged, into the surface (cleared first when
// whole); false when the surface cannot be written.
bool draw_bands(const Frame& frame, const std::vector<RowBand>& bands, PixelLayout layout,
                const Placement& place, bool whole, SDL_Surface& surface) {
    if (whole)
        SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0));
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0)
        return false;
    const std::size_t pitch = static_cast<std::size_t>(surface.pitch);
    std::uint8_t* origin = static_cast<std::uint8_t*>(surface.pixels) +
                           pitch * static_cast<std::size_t>(place.top) + 4 * place.left;
    scaled_rows_to_colour_pixels(frame, layout, place.scale, bands, origin, pitch);
    if (SDL_MUSTLOCK(&surface))
        SDL_UnlockSurface(&surface);
    return true;
}

// Sends only the bands' part of the window surface to the screen.
void send_bands(SDL_Window* window, const std::vector<RowBand>& bands, const Placement& place,
                std::vector<SDL_Rect>& rects) {
    rects.clear();
    for (const RowBand& band : bands)
        rects.push_back({place.left, place.top + band.first * place.scale,
                         SCREEN_WIDTH * place.scale, (band.end - band.first) * place.scale});
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

bool holds_picture(SDL_Point area) {
    return area.x >= SCREEN_WIDTH && area.y >= SCREEN_HEIGHT;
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
    window_ = SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
        const std::string reason = SDL_GetError();
        release();
        throw std::runtime_error(fill(tr("cannot open a window: %s"), {reason}));
    }
    title_ = WINDOW_TITLE;
    set_icon();
    // A window smaller than the picture would cut it off.
    SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH, SCREEN_HEIGHT);
    x11_ = X11WindowWatch(window_);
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
    // The picture is converted and scaled by whole pixels on the CPU, straight
    // into the window's own pixels (shared memory with the X server): no graphics
    // driver is set up, which would cost more start-up time than the program
    // spends on all its screens. A user's SDL_FRAMEBUFFER_ACCELERATION still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    X11WindowWatch::install_error_handler();
    // Probing the video back ends prints their complaints (no XDG_RUNTIME_DIR, no
    // Wayland socket) on standard error; the program says itself what went wrong.
    if (with_quiet_stderr([] { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }) != 0)
        throw std::runtime_error(fill(tr("cannot open a window: %s"), {SDL_GetError()}));
    // Without a display SDL falls back to a driver that draws into memory: a window
    // nobody can see, waiting for keys nobody can type. Only a user who asked for
    // such a driver gets it.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr &&
        draws_into_memory(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        throw std::runtime_error(tr("found no display to open a window on"));
    }
}

SdlDevice::~SdlDevice() {
    release();
}

void SdlDevice::release() {
    tone_.close();
    X11WindowWatch::ignore_errors_from_now_on();
    if (window_ != nullptr) {
        x11_.before_destroy();
        SDL_DestroyWindow(window_);
    }
    window_ = nullptr;
    surface_ = nullptr;
    SDL_Quit();
}

void SdlDevice::show_error(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

void SdlDevice::present(const Frame& frame) {
    frame_ = frame;
    draw(frame);
}

SDL_Point SdlDevice::visible_area(const SDL_Surface& surface) const {
    SDL_Point area{surface.w, surface.h};
    if (const auto window = x11_.size()) {
        area.x = std::min(area.x, window->x);
        area.y = std::min(area.y, window->y);
    }
    return area;
}

void SdlDevice::draw(const Frame& frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        surface_ = nullptr;
        return;  // drawn whole once the window has a surface again
    }
    const std::optional<PixelLayout> layout = layout_of(*surface->format);
    const SDL_Point area = visible_area(*surface);
    const bool direct = layout && holds_picture(area);
    const bool whole =
        whole_asked_ || !direct || surface != surface_ || area.x != area_.x || area.y != area_.y;
    if (whole)
        changed_.forget();
    const std::vector<RowBand>& bands = changed_.take(frame);
    if (bands.empty())
        return;  // nothing changed since the last picture
    const Placement place = place_picture(area.x, area.y);
    if (!direct) {
        draw_through_copy(
            frame, *surface,
            {place.left, place.top, SCREEN_WIDTH * place.scale, SCREEN_HEIGHT * place.scale});
    } else if (!draw_bands(frame, bands, *layout, place, whole, *surface)) {
        whole_asked_ = true;  // the rows taken are drawn with the next picture
        return;
    }
    surface_ = surface;
    area_ = area;
    whole_asked_ = false;
    // The first picture is drawn before the window is mapped and handed over
    // right after, so the window never shows an empty frame.
    if (!window_shown_) {
        SDL_ShowWindow(window_);
        window_shown_ = true;
    }
    if (whole)
        SDL_UpdateWindowSurface(window_);
    else
        send_bands(window_, bands, place, rects_);
}

void SdlDevice::draw_through_copy(const Frame& frame, SDL_Surface& surface, SDL_Rect target) {
    copy_.resize(4 * SCREEN_WIDTH * SCREEN_HEIGHT);
    frame_to_colour_pixels(frame, PixelLayout::Argb8888, copy_.data(), 4 * SCREEN_WIDTH);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        copy_.data(), SCREEN_WIDTH, SCREEN_HEIGHT, 32, 4 * SCREEN_WIDTH, SDL_PIXELFORMAT_ARGB8888);
    if (source == nullptr)
        return;
    SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0));
    SDL_BlitScaled(source, nullptr, &surface, &target);
    SDL_FreeSurface(source);
}

void SdlDevice::redraw_whole() {
    whole_asked_ = true;
    if (frame_.pixels != nullptr)
        draw(frame_);
}

void SdlDevice::toggle_fullscreen() {
    // The desktop's own mode: nothing is switched, and the picture stays scaled by
    // whole pixels, centred, with black around.
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw_whole();
}

void SdlDevice::set_title(const std::string& title) {
    if (title == title_)
        return;
    title_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
    x11_.set_title(title.c_str());
}

void SdlDevice::show_screen_title() {
    const std::optional<int> mode = save_ != nullptr ? save_->page_display_mode() : std::nullopt;
    set_title(mode ? std::string(TITLE_LEAD) +
                         fill(tr("Darstellungsart %s (display mode)"), {std::to_string(*mode)})
                   : WINDOW_TITLE);
}

void SdlDevice::save_on_request() {
    if (save_ == nullptr || !save_->has_calculation() || frame_.pixels == nullptr) {
        // Refused like a key the program does not take, and heard at once.
        tone_.ask(BEEP_FREQUENCY, BEEP_SECONDS);
        tone_.start_asked();
        return;
    }
    // Said on standard output too, for a terminal and for full screen, where
    // no title shows.
    const std::string outcome = save_->save(frame_);
    set_title(outcome);
    std::cout << outcome << std::endl;
    title_says_saved_ = true;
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
            // Ctrl+S too: it saves the calculation, the picture stays as it is.
            if (is_save_request(event.key.keysym)) {
                if (event.key.repeat == 0)
                    save_on_request();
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
                redraw_whole();
            break;
        case SDL_SYSWMEVENT:
            x11_.take(event);
            if (x11_.destroyed())
                throw WindowClosed();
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
    if (!title_says_saved_)
        show_screen_title();
    take_events();
    if (keys_.empty())
        wait_for_event();
    if (keys_.empty())
        return "";
    std::string key = keys_.front();
    keys_.pop_front();
    if (title_says_saved_) {
        title_says_saved_ = false;
        show_screen_title();
    }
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
