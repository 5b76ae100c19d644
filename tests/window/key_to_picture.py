#!/usr/bin/env python3
"""How long the window takes from a key to its picture, at twice the size and at
the screen's size, and how much processor time each key costs.

Two copies of the program run at once, each under its own virtual X server (Xvfb):
one on a screen large enough for the window at twice the size, one on a screen
that only has room for the single size. Each gets the same keys through the XTest
extension, alternately, so that both see the same load on the machine: on the
data-entry screen a digit and Backspace, over and over, each changing one text
cell of the field. The time from sending a key to the first damage the X server
reports on the window (XDamage) is the key's time to its picture; the program's
processor time over all keys, read from /proc, gives the time per key.

Prints the figures with the targets: the median time at twice the size within
--max-ratio times the median at the single size, its processor time per key within
--max-cpu-ratio times the single size's. The figures depend on what else the
machine is doing, so they are reported, not enforced (the benchmark of the
enlarging conversion guards the speed); the test fails when a program does not
start, a key brings no picture, or time runs out.
"""

import argparse
import ctypes
import os
import select
import statistics
import subprocess
import sys
import time

import desktop
from window_e2e import Deadline, Failure, die_with_parent, start_xvfb, stop, thread_usage

SCREENS = {2: "1600x1200x24", 1: "1024x768x24"}
DAMAGE_REPORT_NON_EMPTY = 3
DAMAGE_NOTIFY = 0
EVENT_SERIAL_OFFSET = 8  # XAnyEvent: int type, then unsigned long serial, on a 64-bit system
KEY_PAUSE_SECONDS = 0.03  # lets the damage of one key settle before the next


def _libraries():
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XNextRequest.restype = ctypes.c_ulong
    x.XNextRequest.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x.XStringToKeysym.restype = ctypes.c_ulong
    x.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x.XKeysymToKeycode.restype = ctypes.c_ubyte
    x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    damage = ctypes.CDLL("libXdamage.so.1")
    damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                             ctypes.POINTER(ctypes.c_int)]
    damage.XDamageCreate.restype = ctypes.c_ulong
    damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
    damage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_ulong]
    xtest = ctypes.CDLL("libXtst.so.6")
    xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                        ctypes.c_ulong]
    return x, damage, xtest


class Program:
    """One copy of the program on its own X server, with its window's damage watched."""

    def __init__(self, options, kontur, scale, work, log, deadline):
        self.x, self.damage_lib, self.xtest = _libraries()
        self.scale, self.times = scale, []
        self.xvfb = self.process = None
        self.connection = None
        self.xvfb, display = start_xvfb(options.xvfb, log, deadline, SCREENS[scale])
        env = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
        env.update(DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        watch = desktop.TopLevelWatch(display)
        try:
            self.process = subprocess.Popen([kontur], cwd=work, env=env,
                                            stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                            preexec_fn=die_with_parent)
            self.window = watch.read(min(max(deadline.left(), 1), 20))
        finally:
            watch.close()
        if self.window is None:
            raise Failure(f"at {scale} x: no window appeared")
        self.connection = self.x.XOpenDisplay(display.encode())
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self.damage_lib.XDamageQueryExtension(self.connection, ctypes.byref(event_base),
                                                     ctypes.byref(error_base)):
            raise Failure("the X server has no DAMAGE extension")
        self.damage_event = event_base.value + DAMAGE_NOTIFY
        self.damage = self.damage_lib.XDamageCreate(self.connection, self.window,
                                                    DAMAGE_REPORT_NON_EMPTY)
        self.x.XSetInputFocus(self.connection, self.window, 2, 0)  # RevertToParent, CurrentTime
        self.x.XSync(self.connection, 0)
        self.event = ctypes.create_string_buffer(192)

    def keycode(self, name):
        return self.x.XKeysymToKeycode(self.connection, self.x.XStringToKeysym(name.encode()))

    def is_damage_since(self, serial):
        return (ctypes.c_int.from_buffer(self.event).value == self.damage_event and
                ctypes.c_ulong.from_buffer(self.event, EVENT_SERIAL_OFFSET).value >= serial)

    def empty_damage(self, deadline):
        """Empties the window's damage region and returns the serial from which a
        report means new damage. The server reports damage only when the empty
        region becomes non-empty: a report of a late picture of the key before,
        made after the region was emptied, is not thrown away unseen (the next
        key's damage would add to a region already non-empty and never be
        reported) but has the region emptied again. Reports are told apart by
        their serial: those the server made after the subtraction carry its
        request's serial or a later one."""
        while True:
            emptied = self.x.XNextRequest(self.connection)
            self.damage_lib.XDamageSubtract(self.connection, self.damage, 0, 0)
            self.x.XSync(self.connection, 0)
            late = False
            while self.x.XPending(self.connection):
                self.x.XNextEvent(self.connection, self.event)
                late = late or self.is_damage_since(emptied)
            if not late:
                return emptied
            deadline.check(f"at {self.scale} x the picture never settled")

    def press(self, name, deadline):
        """Sends the key and returns the seconds until the window's first damage."""
        code = self.keycode(name)
        emptied = self.empty_damage(deadline)
        sent = time.monotonic()
        self.xtest.XTestFakeKeyEvent(self.connection, code, 1, 0)
        self.xtest.XTestFakeKeyEvent(self.connection, code, 0, 0)
        self.x.XFlush(self.connection)
        fd = self.x.XConnectionNumber(self.connection)
        while True:
            while self.x.XPending(self.connection):
                self.x.XNextEvent(self.connection, self.event)
                if self.is_damage_since(emptied):
                    return time.monotonic() - sent
            if self.process.poll() is not None:
                raise Failure(f"at {self.scale} x the program ended with status "
                              f"{self.process.returncode}")
            deadline.check(f"at {self.scale} x: no picture after the key {name}")
            select.select([fd], [], [], 0.05)

    def close(self):
        if self.connection:
            self.x.XCloseDisplay(self.connection)
            self.connection = None
        stop(self.process)
        stop(self.xvfb)


def median_ms(times):
    return statistics.median(times) * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kontur", required=True)
    parser.add_argument("--xvfb", default="Xvfb")
    parser.add_argument("--work", required=True, help="folder for the logs")
    parser.add_argument("--keys", type=int, default=60, help="keys sent to each program")
    parser.add_argument("--max-ratio", type=float, default=1.3,
                        help="largest median time at twice the size over the single size")
    parser.add_argument("--max-cpu-ratio", type=float, default=1.6,
                        help="largest processor time per key at twice the size over the single")
    parser.add_argument("--timeout", type=float, default=60, help="seconds for everything")
    options = parser.parse_args()
    deadline = Deadline(options.timeout)
    work = os.path.abspath(options.work)
    os.makedirs(work, exist_ok=True)
    programs = []
    try:
        with open(os.path.join(work, "key-to-picture.log"), "w") as log:
            for scale in SCREENS:
                programs.append(Program(options, os.path.abspath(options.kontur), scale, work,
                                        log, deadline))
            for program in programs:
                program.press("space", deadline)  # from the title to the data entry
            time.sleep(KEY_PAUSE_SECONDS)
            usage_before = [thread_usage(p.process.pid)[0] for p in programs]
            for index in range(options.keys):
                name = "1" if index % 2 == 0 else "BackSpace"
                for program in programs:
                    program.times.append(program.press(name, deadline))
                    time.sleep(KEY_PAUSE_SECONDS)
            usage = [thread_usage(p.process.pid)[0] - before
                     for p, before in zip(programs, usage_before)]
    except (Failure, desktop.DesktopFailure) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        for program in programs:
            program.close()
    medians, cpu = {}, {}
    for program, seconds in zip(programs, usage):
        medians[program.scale] = median_ms(program.times)
        cpu[program.scale] = seconds / len(program.times)
        print(f"{program.scale} x: key to picture {medians[program.scale]:.2f} ms (median of "
              f"{len(program.times)} keys, slowest {max(program.times) * 1000:.2f} ms); "
              f"{seconds / len(program.times) * 1000:.3f} ms of processor time per key")
    ratio, cpu_ratio = medians[2] / medians[1], cpu[2] / cpu[1]
    print(f"twice the size takes {ratio:.2f} x the time and {cpu_ratio:.2f} x the processor "
          f"time of the single size")
    for what, value, target in (("time", ratio, options.max_ratio),
                                ("processor time", cpu_ratio, options.max_cpu_ratio)):
        verdict = "within" if value <= target else "ABOVE"
        print(f"measure: {what} at twice the size {value:.2f} x the single size, {verdict} the "
              f"target of {target} x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
