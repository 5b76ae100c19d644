#!/usr/bin/env python3
"""Another client destroys the program's window: the program ends within two
seconds, with status 0 and nothing on standard output or standard error.

Four cases, each on a virtual X server of its own: without a window manager and
under openbox, each with the window as it opened and after Alt+Enter twice (full
screen and back). The window is found by its title with xdotool and destroyed
with `xdotool windowclose`, as another program would.
"""

import argparse
import ctypes
import os
import select
import subprocess
import sys
import time

import desktop
from window_e2e import XVFB_SIZE, Deadline, Failure, die_with_parent, start_xvfb, stop

END_SECONDS = 2.0
TITLE = "Konturberechnungsprogramm"
CLIENT_MESSAGE = 33
# Offsets of the window and message_type fields in XClientMessageEvent (type, serial,
# send_event, display, window, message_type) on a 64-bit system.
MESSAGE_WINDOW_OFFSET, MESSAGE_TYPE_OFFSET = 4 * 8, 5 * 8


class StateRequests:
    """Counts the window's requests for a new state (_NET_WM_STATE, sent to the root
    window for the window manager): the program sends one for each Alt+Enter it has
    handled, with or without a window manager to act on it."""

    def __init__(self, display, window):
        self.x = desktop._xlib()
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.connection = self.x.XOpenDisplay(display.encode())
        if not self.connection:
            raise Failure(f"cannot connect to {display}")
        self.window, self.seen = int(window), 0
        self.state = self.x.XInternAtom(self.connection, b"_NET_WM_STATE", 0)
        self.x.XSelectInput(self.connection, self.x.XDefaultRootWindow(self.connection),
                            desktop.SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XSync(self.connection, 0)  # watching before the first key is sent
        self.event = ctypes.create_string_buffer(192)

    def close(self):
        if self.connection:
            self.x.XCloseDisplay(self.connection)
            self.connection = None

    def wait_for(self, count, what, deadline):
        while self.seen < count:
            while self.x.XPending(self.connection):
                self.x.XNextEvent(self.connection, self.event)
                if (ctypes.c_int.from_buffer(self.event).value == CLIENT_MESSAGE and
                        ctypes.c_ulong.from_buffer(self.event, MESSAGE_WINDOW_OFFSET).value ==
                        self.window and
                        ctypes.c_ulong.from_buffer(self.event, MESSAGE_TYPE_OFFSET).value ==
                        self.state):
                    self.seen += 1
            if self.seen >= count:
                return
            deadline.check(what)
            select.select([self.x.XConnectionNumber(self.connection)], [], [], 0.05)


def window_size(options, env, window):
    found = subprocess.run([options.xdotool, "getwindowgeometry", "--shell", window], env=env,
                           capture_output=True, text=True, timeout=10)
    fields = dict(line.split("=", 1) for line in found.stdout.split() if "=" in line)
    return int(fields.get("WIDTH", 0)), int(fields.get("HEIGHT", 0))


def wait_for_size(options, env, window, size, what, deadline):
    while window_size(options, env, window) != size:
        deadline.check(what)
        time.sleep(0.05)


def toggle_full_screen(options, env, display, window, name, with_manager, toggles, deadline):
    """Alt+Enter `toggles` times, each waited for: handled by the program and,
    under a window manager, the window at the screen's size or back at its own."""
    own_size = window_size(options, env, window)
    requests = StateRequests(display, window)
    try:
        for count in range(1, toggles + 1):
            subprocess.run([options.xdotool, "key", "alt+Return"], env=env,
                           capture_output=True, timeout=10)
            requests.wait_for(count, f"{name}: Alt+Enter {count} was not handled", deadline)
            if with_manager:
                wait_for_size(options, env, window, XVFB_SIZE if count % 2 else own_size,
                              f"{name}: the window never took its size after Alt+Enter {count}",
                              deadline)
    finally:
        requests.close()


def find_window(options, env, process, deadline):
    while deadline.left() > 0:
        found = subprocess.run([options.xdotool, "search", "--onlyvisible", "--name", TITLE],
                               env=env, capture_output=True, text=True, timeout=10)
        if found.stdout.split():
            return found.stdout.split()[0]
        if process.poll() is not None:
            raise Failure(f"the program ended with status {process.returncode} at start-up")
        time.sleep(0.05)
    raise Failure("no window appeared")


def destroy_case(options, work, with_manager, toggles, deadline):
    name = f"{'openbox' if with_manager else 'bare'}-{toggles}"
    xvfb = manager = kontur = None
    with open(os.path.join(work, f"x-{name}.log"), "w") as x_log:
        try:
            xvfb, display = start_xvfb(options.xvfb, x_log, deadline)
            env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11",
                       SDL_AUDIODRIVER="dummy")
            env.pop("WAYLAND_DISPLAY", None)
            env["ASAN_OPTIONS"] = ":".join(
                filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
            if with_manager:
                manager = desktop.start_window_manager(options.window_manager, options.xprop,
                                                       display, x_log, die_with_parent)
            out_path = os.path.join(work, f"kontur-{name}.out")
            with open(out_path, "w") as out:
                kontur = subprocess.Popen([options.kontur], cwd=work, env=env,
                                          stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                                          preexec_fn=die_with_parent)
                window = find_window(options, env, kontur, deadline)
                subprocess.run([options.xdotool, "windowfocus", "--sync", window], env=env,
                               capture_output=True, timeout=10)
                toggle_full_screen(options, env, display, window, name, with_manager, toggles,
                                   deadline)
                asked = time.monotonic()
                subprocess.run([options.xdotool, "windowclose", window], env=env,
                               capture_output=True, timeout=10)
                try:
                    status = kontur.wait(timeout=END_SECONDS)
                except subprocess.TimeoutExpired:
                    raise Failure(f"{name}: the program went on for {END_SECONDS} s after its "
                                  "window was destroyed") from None
                took = time.monotonic() - asked
            with open(out_path) as out:
                said = out.read()
            if status != 0 or said:
                raise Failure(f"{name}: after its window was destroyed the program ended with "
                              f"status {status}{', saying: ' + repr(said) if said else ''}")
            print(f"{name}: ended {took * 1000:.0f} ms after its window was destroyed")
        finally:
            stop(kontur)
            stop(manager)
            stop(xvfb)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kontur", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--xvfb", default="Xvfb")
    parser.add_argument("--xdotool", default="xdotool")
    parser.add_argument("--xprop", default="xprop")
    parser.add_argument("--window-manager", default="openbox")
    parser.add_argument("--timeout", type=float, default=60)
    options = parser.parse_args()
    os.makedirs(options.work, exist_ok=True)
    deadline = Deadline(options.timeout)
    try:
        for with_manager in (False, True):
            for toggles in (0, 2):
                destroy_case(options, options.work, with_manager, toggles, deadline)
    except (Failure, desktop.DesktopFailure) as failure:
        print(f"FAILED {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
