// The end of the window on X11.
#pragma once

namespace kontur {

// From now on an X error ends nothing. Called once the window is being torn down:
// SDL wakes its waiting event loop with a message to the window, sent through a
// second connection, and on a busy server that message may arrive only after
// the window is gone. Xlib's default handler would then turn a clean end into
// status 1 while the connections close.
void ignore_x_errors_from_now_on();

}  // namespace kontur
