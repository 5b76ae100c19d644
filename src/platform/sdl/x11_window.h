// The window's life on X11: another client may destroy it, the X connection then
// reports errors about it that Xlib would end the program on, and without a
// window manager SDL takes a request for full screen as done although the window
// kept its size.
#pragma once

#include <SDL.h>

#include <optional>

namespace kontur {

// Watches one SDL window on the X11 video driver; does nothing on any other.
class X11WindowWatch {
  public:
    // Before SDL opens the video: from then on an X error about a window or a
    // drawing target that no longer exists ends nothing, because the window may be
    // destroyed by another client between two of SDL's requests, and its end is
    // seen as an event. Other X errors keep Xlib's handling. SDL puts back the
    // handler it found when it closes its X connections, where the answers to its
    // last requests about the window arrive, so this one is set before SDL starts.
    static void install_error_handler();

    X11WindowWatch() = default;
    // Asks SDL for the raw X events of the window.
    explicit X11WindowWatch(SDL_Window* window);

    // Takes note of what an event says about the window.
    void take(const SDL_Event& event);
    // The window was destroyed (by another client: the program destroys its own
    // only at its end).
    bool destroyed() const { return destroyed_; }
    // The window's size in pixels as the X server reported it last; none when the
    // window is not an X11 window.
    std::optional<SDL_Point> size() const;

    // Before SDL destroys the window: when another client has destroyed it
    // already, SDL's hiding of a window it believes mapped would wait for an
    // UnmapNotify that the server never sends about a window that is gone, so
    // one is put at the front of the event queue for that wait to find.
    void before_destroy() const;

    // Called once the window is being torn down: from now on no X error ends
    // anything (SDL wakes its waiting event loop with a message to the window,
    // which on a busy server may arrive only after the window is gone).
    static void ignore_errors_from_now_on();

    // Sets the title a window manager shows (_NET_WM_NAME) in UTF-8: SDL's own
    // conversion of a title that is not ASCII fails in the C locale and leaves
    // the old one there.
    void set_title(const char* utf8_title) const;

  private:
    void* display_ = nullptr;      // SDL's connection to the X server
    unsigned long window_id_ = 0;  // 0: not an X11 window
    int width_ = 0, height_ = 0;
    bool destroyed_ = false;
};

}  // namespace kontur
