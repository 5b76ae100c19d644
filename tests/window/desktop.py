"""How the program sits on an X desktop: how its window appears, its icon, full screen.

Used by window_e2e.py. Talks to the X server through libX11 (ctypes), so it needs
nothing beyond the X client tools the window check already uses.
"""

import ctypes
import os
import select
import subprocess
import time

SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
CREATE_NOTIFY, DESTROY_NOTIFY, MAP_NOTIFY = 16, 17, 19
# Offset of the window field in XCreateWindowEvent, XDestroyWindowEvent and XMapEvent
# (type, serial, send_event, display, parent or event, window) on a 64-bit system.
EVENT_WINDOW_OFFSET = 5 * 8


class DesktopFailure(Exception):
    pass


def _xlib():
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


class TopLevelWatch:
    """Records the top-level windows created, mapped and destroyed on a display
    without a window manager, with the time each event was seen."""

    def __init__(self, display):
        self.x = _xlib()
        self.connection = self.x.XOpenDisplay(display.encode())
        if not self.connection:
            raise DesktopFailure(f"cannot connect to {display}")
        root = self.x.XDefaultRootWindow(self.connection)
        self.x.XSelectInput(self.connection, root, SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XFlush(self.connection)
        self.events = []  # (seconds, kind, window)

    def close(self):
        if self.connection:
            self.x.XCloseDisplay(self.connection)
            self.connection = None

    def read(self, seconds):
        """Collects events for up to `seconds`; returns as soon as a window is mapped."""
        event = ctypes.create_string_buffer(192)
        end = time.monotonic() + seconds
        while True:
            while self.x.XPending(self.connection):
                self.x.XNextEvent(self.connection, event)
                kind = ctypes.c_int.from_buffer(event).value
                window = ctypes.c_ulong.from_buffer(event, EVENT_WINDOW_OFFSET).value
                if kind in (CREATE_NOTIFY, DESTROY_NOTIFY, MAP_NOTIFY):
                    self.events.append((time.monotonic(), kind, window))
                    if kind == MAP_NOTIFY:
                        return window
            left = end - time.monotonic()
            if left <= 0:
                return None
            select.select([self.x.XConnectionNumber(self.connection)], [], [], min(left, 0.05))

    def count(self, kind):
        return sum(1 for _, k, _ in self.events if k == kind)

    def destroyed(self, window):
        return any(k == DESTROY_NOTIFY and w == window for _, k, w in self.events)

    def first(self, kind):
        return next((t for t, k, _ in self.events if k == kind), None)


def start_window_manager(window_manager, xprop, display, log, preexec_fn):
    """A window manager for the session: full screen is the window manager's work."""
    env = dict(os.environ, DISPLAY=display)
    process = subprocess.Popen([window_manager, "--sm-disable"], env=env,
                               stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                               preexec_fn=preexec_fn)
    # It has taken over once it announces its supporting window on the root.
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        found = subprocess.run([xprop, "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                               capture_output=True, text=True, timeout=10)
        if "window id" in found.stdout:
            return process
        if process.poll() is not None:
            raise DesktopFailure(f"the window manager ended with status {process.returncode}")
        time.sleep(0.02)
    raise DesktopFailure("the window manager did not take over the display")


def window_icon(xprop, env, window):
    """The window's _NET_WM_ICON as a list of (width, height, ARGB values)."""
    result = subprocess.run([xprop, "-id", window, "-notype", "32c", "_NET_WM_ICON"], env=env,
                            capture_output=True, text=True, timeout=10)
    _, _, values = result.stdout.partition("=")
    numbers = [int(v) for v in values.replace(",", " ").split()]
    icons = []
    while len(numbers) >= 2:
        width, height = numbers[0], numbers[1]
        pixels = numbers[2:2 + width * height]
        if width <= 0 or height <= 0 or len(pixels) != width * height:
            break
        icons.append((width, height, pixels))
        numbers = numbers[2 + width * height:]
    return icons
