/*
 * Installs an Xlib error handler, process-wide, that discards each error and returns.
 */
#include "platform/sdl/x11_teardown.h"

#include <X11/Xlib.h>

namespace kontur {

namespace {

int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

void ignore_x_errors_from_now_on() {
    XSetErrorHandler(ignore_x_error);
}

}  // namespace kontur
