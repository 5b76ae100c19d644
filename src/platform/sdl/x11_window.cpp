/*
 * Follows one SDL window over its X11 connection and keeps X errors about it from ending the
 * program. The constructor takes the connection, the window's id and a first size from SDL; take
 * then updates the size and the destroyed mark from raw X events, and before_destroy acts on that
 * mark. The error handler and the flag that silences it belong to the whole process, since Xlib
 * calls a plain function without an object of ours.
 */
#include "platform/sdl/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>

namespace kontur {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

// Xlib's handler as it was before ours: it prints the error and ends the program.
ErrorHandler& previous_handler() {
    static ErrorHandler handler = nullptr;
    return handler;
}

// Set once the window is being torn down.
bool& ignoring_every_error() {
    static bool ignoring = false;
    return ignoring;
}

int ignore_errors_about_gone_windows(Display* display, XErrorEvent* error) {
    if (ignoring_every_error() || error->error_code == BadWindow ||
        error->error_code == BadDrawable)
        return 0;
    // Other errors go to the handler saved by install_error_handler. Xlib ignores the returned
    // value, so 0 only means that nothing more is done.
    const ErrorHandler previous = previous_handler();
    return previous != nullptr ? previous(display, error) : 0;
}

// The window's size as the server has it now. A helper of its own: GCC 12's
// optimiser takes the attributes' address, held by Xlib's call, for a pointer
// that may dangle once the constructor reads the fields.
std::optional<SDL_Point> queried_size(void* display, unsigned long window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(static_cast<Display*>(display), window, &attributes) == 0)
        return std::nullopt;
    return SDL_Point{attributes.width, attributes.height};
}

}  // namespace

X11WindowWatch::X11WindowWatch(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of info the caller was compiled with, so it
    // must be set before the query.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return;
    display_ = info.info.x11.display;
    window_id_ = info.info.x11.window;
    if (const std::optional<SDL_Point> size = queried_size(display_, window_id_)) {
        width_ = size->x;
        height_ = size->y;
    }
    // SDL has these events switched off by default, and take depends on them.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void X11WindowWatch::install_error_handler() {
    const ErrorHandler previous = XSetErrorHandler(ignore_errors_about_gone_windows);
    // On a second call Xlib hands back our own function; saved as the previous one, it would call
    // itself without end on the next other error.
    if (previous != ignore_errors_about_gone_windows)
        previous_handler() = previous;
}

void X11WindowWatch::take(const SDL_Event& event) {
    if (window_id_ == 0 || event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x_event = event.syswm.msg->msg.x11.event;
    if (x_event.type == DestroyNotify && x_event.xdestroywindow.window == window_id_) {
        destroyed_ = true;
    } else if (x_event.type == ConfigureNotify && x_event.xconfigure.window == window_id_) {
        width_ = x_event.xconfigure.width;
        height_ = x_event.xconfigure.height;
    }
}

std::optional<SDL_Point> X11WindowWatch::size() const {
    // Width and height start at 0, so after a failed query in the constructor there is no size
    // until a ConfigureNotify brings one.
    if (window_id_ == 0 || width_ <= 0 || height_ <= 0)
        return std::nullopt;
    return SDL_Point{width_, height_};
}

void X11WindowWatch::set_title(const char* utf8_title) const {
    if (display_ == nullptr)
        return;
    Display* display = static_cast<Display*>(display_);
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    // Format 8 makes the data a run of bytes, so the length is strlen's byte count, not the number
    // of characters: "ö" counts 2.
    XChangeProperty(display, window_id_, name, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8_title),
                    static_cast<int>(std::strlen(utf8_title)));
    // Xlib only buffers the request; the flush sends it now.
    XFlush(display);
}

void X11WindowWatch::before_destroy() const {
    if (display_ == nullptr || !destroyed_)
        return;
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = static_cast<Display*>(display_);
    unmapped.xunmap.event = window_id_;
    unmapped.xunmap.window = window_id_;
    XPutBackEvent(static_cast<Display*>(display_), &unmapped);
}

void X11WindowWatch::ignore_errors_from_now_on() {
    // Nothing sets the flag back: it holds for the rest of the process.
    ignoring_every_error() = true;
}

}  // namespace kontur
