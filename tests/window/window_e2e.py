#!/usr/bin/env python3
"""Plays one whole session in the real window and checks every screen of it.

The program runs under its own virtual X server (Xvfb) and gets real X key events
from xdotool. The same keys are first played through the replay tool, with a shot
after every key; after each key the window is captured (xwd) until it shows exactly
the replay tool's picture, scaled back to 640 x 480. That wait is also what keeps the
keys in step with the program: the program draws only when it asks for a key, so a
matching window means the key has been used and the next one may follow. A key that
the replay tool answered with a tone is waited for in the sound as well, because the
refusal empties the keyboard and would swallow a key sent too early.

The tone goes through SDL's disk audio driver into a FIFO of raw samples (signed
16-bit, mono, at the rate the program asks for), which this script keeps open for
reading from before the start, so that the program may open and close its sound
device for every tone; each run of non-silent samples is one tone, measured for its
length and its frequency from the zero crossings. A `burst` of refused keys must not
pile up tones: the sound ends within one tone length of the last key.

While the program waits on a screen (`idle` in the session), its processor time and
its voluntary context switches (the times it went to sleep and was woken) are read
from /proc for all its threads before and after: a program that waits for keys
should be idle, with no thread waking on a timer.

Ctrl+S (`save` in the session) before any calculation must be refused with the
tone; after one it must write the calculation's DXF, SVG and JSON, byte for byte what
kontur-calc writes for the values the step names, and the screen as PNG, equal to the
replay tool's shot, with the window's title saying where; the DXF is read back by
ezdxf where the system's Python has it. In an enlarged view (`save K.S ARGS`) it
must also write the G-code of the solution shown and of its case's profile, byte for
byte what kontur-calc --solution K.S --gcode and --profile K --gcode write with the
machining options the window was started with (`machining ARGS` in the session). The picture stays as it was, and the title
is the program's again after the next key.

Ends by itself: every wait is bounded by one overall deadline, and Xvfb and the
program are stopped however the script ends (they also get SIGTERM should this
script be killed outright).
"""

import argparse
import array
import ctypes
import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import sys
import time
import zlib

import desktop

WIDTH, HEIGHT = 640, 480
# Xvfb screen size: large enough that the program opens its window at twice the size.
XVFB_SIZE = (1600, 1200)
XVFB_SCREEN = f"{XVFB_SIZE[0]}x{XVFB_SIZE[1]}x24"
EXPECTED_SCALE = 2
WINDOW_SIZE = (WIDTH * EXPECTED_SCALE, HEIGHT * EXPECTED_SCALE)
WINDOW_TITLE = "Konturberechnungsprogramm"
AUDIO_RATE = 44100  # the rate the program asks for; the disk driver grants it as asked
TONE_HZ, TONE_MS, TOLERANCE = 37.0, 5 / 18.2 * 1000, 0.10
POLL_SECONDS = 0.04
BURST_KEY_DELAY_MS = 35
BURST_SETTLE_SECONDS = 1.0
# A replaced tone may still have sent one buffer of its sound, and the last key
# reaches the program a moment after xdotool sent it.
BURST_SLACK_SECONDS = 0.15

# Replay key names to xdotool key names; single characters are typed instead.
XDOTOOL_KEYS = {
    "Enter": "Return", "Backspace": "BackSpace", "Escape": "Escape", "Tab": "Tab",
    "Space": "space", "Up": "Up", "Down": "Down", "Left": "Left", "Right": "Right",
    "Home": "Home", "End": "End", "PageUp": "Prior", "PageDown": "Next",
    "Insert": "Insert", "Delete": "Delete",
}
XDOTOOL_KEYS.update({f"F{n}": f"F{n}" for n in range(1, 13)})


class Failure(Exception):
    pass


class Deadline:
    def __init__(self, seconds):
        self.end = time.monotonic() + seconds

    def left(self):
        return self.end - time.monotonic()

    def check(self, what):
        if self.left() <= 0:
            raise Failure(f"timed out: {what}")


# --- The session -----------------------------------------------------------------


class Key:
    def __init__(self, replay_line, xdotool_args):
        self.replay_line = replay_line
        self.xdotool_args = xdotool_args


class Idle:
    def __init__(self, seconds):
        self.seconds = seconds


class Fullscreen:
    """Alt+Enter: the window to full screen or back; no key of the program."""


class Save:
    """Ctrl+S: refused before any calculation (calc_args None), refused by a folder
    that has gone (["unwritable"]), else the files of calc_args (the kontur-calc
    arguments of the calculation shown) and the screen."""

    def __init__(self, calc_args, enlarged=None):
        self.calc_args = calc_args
        self.enlarged = enlarged  # "K.S" of the enlarged view, None on a page


class Burst:
    """Keys sent at once, all refused with a tone; the screen does not change."""

    def __init__(self, count, key):
        self.count, self.key = count, key


def key_of_name(name, line_number):
    if name in XDOTOOL_KEYS:
        return Key(f"key {name}", ["key", XDOTOOL_KEYS[name]])
    if len(name) == 1:
        return Key(f"key {name}", ["type", "--", name])
    raise Failure(f"session line {line_number}: unknown key {name!r}")


def read_session(path):
    """The steps of the session and the machining options kontur starts with."""
    steps, machining = [], []
    with open(path, encoding="utf-8") as session:
        for number, raw in enumerate(session, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            word, _, rest = line.partition(" ")
            if word == "type":
                steps += [key_of_name("Space" if c == " " else c, number) for c in rest]
            elif word == "key":
                steps.append(key_of_name(rest.strip(), number))
            elif word == "idle":
                steps.append(Idle(float(rest)))
            elif word == "fullscreen":
                steps.append(Fullscreen())
            elif word == "save":
                args = rest.split()
                if args and re.fullmatch(r"\d\.\d", args[0]):
                    steps.append(Save(args[1:], args[0]))
                else:
                    steps.append(Save(None if args == ["refused"] else args))
            elif word == "machining":
                machining = rest.split()
            elif word == "burst":
                count, _, name = rest.strip().partition(" ")
                steps.append(Burst(int(count), key_of_name(name.strip(), number)))
            else:
                raise Failure(f"session line {number}: unknown step {word!r}")
    return steps, machining


def shot_name(index):
    return f"s{index:03d}"


def write_replay_script(steps, path):
    """The session as a replay script with a shot before the first key and after each."""
    lines = [f"shot {shot_name(0)}"]
    keys = [s for s in steps if isinstance(s, Key)]
    for index, key in enumerate(keys, 1):
        lines += [key.replay_line, f"shot {shot_name(index)}"]
    with open(path, "w", encoding="utf-8") as script:
        script.write("\n".join(lines) + "\n")


class ReplayRecord:
    """What the replay tool did: which shots it took and how many tones each key gave."""

    def __init__(self, log_lines):
        self.shots = set()
        self.tones_after_key = {}
        last_shot = -1
        for line in log_lines:
            if line.startswith("shot s"):
                last_shot = int(line[len("shot s"):])
                self.shots.add(last_shot)
            elif line == "beep":
                self.tones_after_key[last_shot + 1] = self.tones_after_key.get(last_shot + 1, 0) + 1
        self.last_shot = last_shot
        self.ended_by_exit = bool(log_lines) and log_lines[-1] == "exit"


def run_replay(replay, script, out_dir, deadline):
    result = subprocess.run([replay, "--out", out_dir, script], cwd=out_dir, capture_output=True,
                            text=True, timeout=max(deadline.left(), 1))
    if result.returncode != 0:
        raise Failure(f"replay tool failed ({result.returncode}): {result.stderr.strip()}")
    return ReplayRecord(result.stdout.splitlines())


# --- Pictures -----------------------------------------------------------------------


def unfilter_rows(raw, width, height):
    """Undoes the PNG row filters of an image with one byte per pixel."""
    rows, previous, position = [], bytearray(width), 0
    for _ in range(height):
        kind, row = raw[position], bytearray(raw[position + 1:position + 1 + width])
        position += 1 + width
        if kind == 1:
            for x in range(1, width):
                row[x] = (row[x] + row[x - 1]) & 0xFF
        elif kind == 2:
            row = bytearray((a + b) & 0xFF for a, b in zip(row, previous))
        elif kind == 3:
            for x in range(width):
                left = row[x - 1] if x else 0
                row[x] = (row[x] + ((left + previous[x]) >> 1)) & 0xFF
        elif kind == 4:
            for x in range(width):
                a = row[x - 1] if x else 0
                b, c = previous[x], previous[x - 1] if x else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        elif kind != 0:
            raise Failure(f"PNG row filter {kind}")
        rows.append(bytes(row))
        previous = row
    return b"".join(rows)


def read_indexed_png(path, size=(WIDTH, HEIGHT)):
    """An 8-bit indexed PNG (the replay tool's shots, the icons) as RGB bytes, row by row."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path}: not a PNG")
    position, idat, palette, header = 8, b"", b"", None
    while position < len(data):
        (length,) = struct.unpack(">I", data[position:position + 4])
        kind, body = data[position + 4:position + 8], data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    if header != (size[0], size[1], 8, 3, 0, 0, 0):
        raise Failure(f"{path}: not a {size[0]} x {size[1]} 8-bit indexed PNG: {header}")
    indices = unfilter_rows(zlib.decompress(idat), size[0], size[1])
    palette = palette.ljust(768, b"\0")
    rgb = bytearray(size[0] * size[1] * 3)
    for channel in range(3):
        rgb[channel::3] = indices.translate(bytes(palette[channel::3]))
    return bytes(rgb)


def write_ppm(path, rgb):
    with open(path, "wb") as ppm:
        ppm.write(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT) + rgb)


def differences(got, want):
    """Number of differing pixels and their bounding box (x0, y0, x1, y1)."""
    count, box = 0, [WIDTH, HEIGHT, -1, -1]
    for y in range(HEIGHT):
        row = y * WIDTH * 3
        if got[row:row + WIDTH * 3] == want[row:row + WIDTH * 3]:
            continue
        for x in range(WIDTH):
            p = row + 3 * x
            if got[p:p + 3] != want[p:p + 3]:
                count += 1
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    return count, tuple(box)


class Capture:
    """The window's content, scaled back to 640 x 480 RGB."""

    def __init__(self, rgb, size, blocks_uniform):
        self.rgb, self.size, self.blocks_uniform = rgb, size, blocks_uniform


def channel_byte(mask, msb_first):
    byte = (mask.bit_length() - 8) // 8
    return 3 - byte if msb_first else byte


def parse_xwd(data):
    """The picture in the window: the largest whole-number scale that fits, centred,
    black around it (anything else there counts as a non-uniform capture)."""
    header = struct.unpack(">25I", data[:100])
    header_size, pixmap_format, width, height = header[0], header[2], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    masks, colour_count = header[14:17], header[19]
    if pixmap_format != 2 or bits_per_pixel != 32:
        raise Failure(f"xwd: format {pixmap_format} with {bits_per_pixel} bits per pixel")
    scale = min(width // WIDTH, height // HEIGHT)
    if scale == 0:
        return Capture(None, (width, height), False)
    left, top = (width - WIDTH * scale) // 2, (height - HEIGHT * scale) // 2
    start = header_size + 12 * colour_count
    offsets = [channel_byte(mask, byte_order == 1) for mask in masks]
    rgb, uniform = bytearray(WIDTH * HEIGHT * 3), True

    def black(line, first_x, end_x):
        return all(not any(data[line + 4 * first_x + offset:line + 4 * end_x:4])
                   for offset in offsets)

    for y in range(height):
        line = start + y * bytes_per_line
        inside = top <= y < top + HEIGHT * scale
        if not (black(line, 0, left if inside else width) and
                black(line, left + WIDTH * scale if inside else width, width)):
            uniform = False
    step = 4 * scale
    for y in range(HEIGHT):
        line = start + (top + y * scale) * bytes_per_line + 4 * left
        end = line + WIDTH * step
        out = y * WIDTH * 3
        for channel, offset in enumerate(offsets):
            first = data[line + offset:end:step]
            rgb[out + channel:out + WIDTH * 3:3] = first
            # Whole-number scaling with nearest-neighbour sampling: every block of
            # scale x scale window pixels shows one picture pixel.
            for dy in range(scale):
                row = line + dy * bytes_per_line
                for dx in range(scale):
                    if data[row + 4 * dx + offset:row + 4 * dx + offset + WIDTH * step:step] \
                            != first:
                        uniform = False
    return Capture(bytes(rgb), (width, height), uniform)


# --- Processes ----------------------------------------------------------------------

LIBC = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1


def die_with_parent():
    LIBC.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def start_xvfb(xvfb, log, deadline, screen=XVFB_SCREEN):
    read_end, write_end = os.pipe()
    process = subprocess.Popen(
        [xvfb, "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
        preexec_fn=die_with_parent)
    os.close(write_end)
    text = b""
    try:
        while not text.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], min(max(deadline.left(), 0), 20))
            if not ready:
                raise Failure("Xvfb did not report its display")
            chunk = os.read(read_end, 64)
            if not chunk:
                raise Failure("Xvfb ended before it reported its display")
            text += chunk
    finally:
        os.close(read_end)
    return process, ":" + text.decode().strip()


def stop(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def thread_usage(pid):
    """Processor seconds and voluntary context switches, summed over the live threads."""
    seconds, switches = 0.0, 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                seconds += int(schedstat.read().split()[0]) / 1e9
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches:"):
                        switches += int(line.split()[1])
        except FileNotFoundError:
            pass  # the thread ended meanwhile
    return seconds, switches


class IdleMeasurement:
    def __init__(self, name, seconds, cpu_seconds, switches):
        self.name, self.seconds = name, seconds
        self.cpu_share, self.wakeups = cpu_seconds / seconds, switches / seconds


# --- The tone -------------------------------------------------------------------------


class Tone:
    def __init__(self, start, length, crossings, first_crossing, last_crossing):
        self.start, self.length = start, length
        self.crossings, self.first_crossing, self.last_crossing = (
            crossings, first_crossing, last_crossing)

    def milliseconds(self):
        return self.length * 1000 / AUDIO_RATE

    def frequency(self):
        if self.crossings < 2:
            return 0.0
        half_periods = self.crossings - 1
        return half_periods / 2 * AUDIO_RATE / (self.last_crossing - self.first_crossing)


PIPE_BYTES = 1 << 20  # room for six seconds of sound between two reads
F_SETPIPE_SZ = 1031


class ToneTracker:
    """Reads the disk audio driver's FIFO: runs of non-silent samples."""

    def __init__(self, path):
        os.mkfifo(path)
        # Open for reading before the program starts: its opening of the FIFO for
        # writing then never waits, however often it opens the sound device.
        self.fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        try:
            fcntl.fcntl(self.fd, getattr(fcntl, "F_SETPIPE_SZ", F_SETPIPE_SZ), PIPE_BYTES)
        except OSError:
            pass  # the default size is enough while this script keeps reading
        self.carry, self.position = b"", 0
        self.tones, self.run = [], None
        # Whether the program had the sound device open at the last read: the
        # driver holds the FIFO open for writing while the device is open.
        self.writing = False

    def close(self):
        os.close(self.fd)

    def started(self):
        return len(self.tones) + (self.run is not None)

    def read_all(self):
        chunks = []
        while True:
            try:
                chunk = os.read(self.fd, 65536)
            except BlockingIOError:
                self.writing = True
                break
            if not chunk:
                self.writing = False
                break  # no writer at the moment
            chunks.append(chunk)
        return b"".join(chunks)

    def update(self):
        data = self.carry + self.read_all()
        whole = len(data) // 2 * 2
        self.carry = data[whole:]
        samples = array.array("h")
        samples.frombytes(data[:whole])
        if sys.byteorder == "big":
            samples.byteswap()  # the driver writes the little-endian samples it was asked for
        for sample in samples:
            self.take(sample)

    def take(self, sample):
        run = self.run
        if sample == 0:
            if run is not None:
                self.end_run()
        elif run is None:
            self.run = [self.position, sample > 0, 0, None, None]
        else:
            positive = sample > 0
            if positive != run[1]:
                run[1] = positive
                run[2] += 1
                run[3] = self.position if run[3] is None else run[3]
                run[4] = self.position
        self.position += 1

    def end_run(self):
        start, _, crossings, first, last = self.run
        self.tones.append(Tone(start, self.position - start, crossings, first, last))
        self.run = None

    def finish(self):
        self.update()
        if self.run is not None:
            self.end_run()
        return self.tones


# --- The session in the window -----------------------------------------------------------


class Window:
    def __init__(self, options, env, process, work):
        self.options, self.env, self.process, self.work = options, env, process, work
        self.id = None

    def tool(self, args, timeout=10):
        return subprocess.run(args, env=self.env, capture_output=True, timeout=timeout)

    def check_alive(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended early with status {self.process.returncode}; see "
                          f"{self.work}/kontur.log")

    def find(self, deadline):
        while True:
            self.check_alive()
            found = self.tool([self.options.xdotool, "search", "--onlyvisible", "--name",
                               WINDOW_TITLE])
            ids = found.stdout.split()
            if ids:
                self.id = ids[0].decode()
                break
            deadline.check("the window did not appear")
            time.sleep(POLL_SECONDS)
        self.tool([self.options.xdotool, "windowfocus", "--sync", self.id])

    def capture(self):
        shot = self.tool([self.options.xwd, "-silent", "-id", self.id])
        if shot.returncode != 0:
            self.check_alive()
            raise Failure(f"xwd failed: {shot.stderr.decode().strip()}")
        return parse_xwd(shot.stdout)

    def send(self, key):
        result = self.tool([self.options.xdotool] + key.xdotool_args)
        if result.returncode != 0:
            raise Failure(f"xdotool {' '.join(key.xdotool_args)}: {result.stderr.decode().strip()}")

    def wait_for(self, name, want, deadline, size=WINDOW_SIZE, resizing=False):
        """Captures the window until it shows `want` at `size` (while `resizing`, the
        window may still have another size for a while); fails with the last capture kept."""
        while True:
            self.check_alive()
            got = self.capture()
            if got.size != size:
                if resizing and deadline.left() > 0:
                    time.sleep(POLL_SECONDS)
                    continue
                raise Failure(f"the window is {got.size[0]} x {got.size[1]}, not "
                              f"{size[0]} x {size[1]}")
            if got.blocks_uniform and got.rgb == want:
                return
            if deadline.left() <= 0:
                break
            time.sleep(POLL_SECONDS)
        kept = os.path.join(self.work, f"window-{name}.ppm")
        write_ppm(kept, got.rgb)
        count, box = differences(got.rgb, want)
        raise Failure(f"the window never showed {name}.png: {count} pixels differ within {box}"
                      f"{'' if got.blocks_uniform else ', and it is not scaled by whole pixels'}; "
                      f"window kept as {kept}, text of the expected screen in {name}.txt")


def window_title(xprop, env, window):
    result = subprocess.run([xprop, "-id", window, "-notype", "_NET_WM_NAME"], env=env,
                            capture_output=True, timeout=10)
    _, _, value = result.stdout.decode("utf-8", "replace").partition("=")
    return value.strip().strip('"')


# The title of the title screen and the data entry, and of a result page.
MODE_TITLE = "Kontur – Darstellungsart "
RESTING_TITLES = (WINDOW_TITLE + " (Kreise)", MODE_TITLE + "…")
SAVED_TITLE = "Kontur – gespeichert: "
NOT_SAVED_TITLE = "Kontur – nicht gespeichert: "
SAVED_EXTENSIONS = (".dxf", ".svg", ".json", ".png")
# The G-code programs of a save in an enlarged view: the solution's and the profile's.
SAVED_PROGRAMS = ("-loesung.ngc", "-profil.ngc")
EZDXF_CHECK = """
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors:
    sys.exit("ezdxf finds errors: %s" % auditor.errors)
arcs = [e for e in doc.modelspace() if e.dxftype() == "ARC"]
layers = sorted({e.dxf.layer for e in arcs})
print(len(arcs), " ".join(layers))
"""


def title_after_save(window, options, deadline):
    """Sends Ctrl+S and returns the title once it says what became of the save;
    the program says the same on standard output."""
    log = os.path.join(window.work, "kontur.log")
    with open(log, "rb") as said:
        said_before = len(said.read())
    window.send(Key("Ctrl+S", ["key", "ctrl+s"]))
    while True:
        title = window_title(options.xprop, window.env, window.id)
        if title.startswith((SAVED_TITLE, NOT_SAVED_TITLE)):
            break
        window.check_alive()
        deadline.check("waiting for the title to say what Ctrl+S saved")
        time.sleep(POLL_SECONDS)
    while True:
        with open(log, "rb") as said:
            lines = said.read()[said_before:].decode("utf-8", "replace").splitlines()
        if lines or deadline.left() <= 0:
            break
        time.sleep(POLL_SECONDS)
    if lines != [title]:
        raise Failure(f"Ctrl+S's title is {title!r}, but the program said {lines!r}")
    return title


def check_save_refused_by_folder(window, options, deadline):
    """Ctrl+S into a folder that has gone: the title says why, and names it."""
    away = options.save_dir + ".away"
    os.rename(options.save_dir, away)
    try:
        title = title_after_save(window, options, deadline)
    finally:
        os.rename(away, options.save_dir)
    if not title.startswith(NOT_SAVED_TITLE) or options.save_dir not in title:
        raise Failure(f"Ctrl+S into a folder that is gone: the title says {title!r}")
    print(f"Ctrl+S into a folder that is gone: {title}")


def check_saved_programs(step, options, stem, calc):
    """The two G-code programs of a save in an enlarged view are kontur-calc's."""
    case = step.enlarged.split(".")[0]
    for end, choice in zip(SAVED_PROGRAMS, (["--solution", step.enlarged], ["--profile", case])):
        want = calc + end
        result = subprocess.run([options.calc, "--gcode", want] + choice + options.machining +
                                step.calc_args, capture_output=True, timeout=30)
        if result.returncode != 0:
            raise Failure(f"kontur-calc {' '.join(choice)}: {result.stderr.decode()}")
        with open(stem + end, "rb") as got, open(want, "rb") as wanted:
            if got.read() != wanted.read():
                raise Failure(f"{stem}{end} differs from what kontur-calc {' '.join(choice)} "
                              f"{' '.join(options.machining + step.calc_args)} writes ({want})")
    print(f"saved with Ctrl+S in the enlarged view {step.enlarged}: both G-code programs are "
          f"kontur-calc's")


def check_save(step, window, options, want_png, work, deadline):
    """Ctrl+S after a calculation: the title names the files, which hold what
    kontur-calc and the replay tool make of the same calculation and screen."""
    title = title_after_save(window, options, deadline)
    if not title.startswith(SAVED_TITLE):
        raise Failure(f"Ctrl+S did not save: the title says {title!r}")
    stem = title[len(SAVED_TITLE):].split(",")[0][:-len(SAVED_EXTENSIONS[0])]
    saved = sorted(os.listdir(options.save_dir))
    ends = SAVED_EXTENSIONS + (SAVED_PROGRAMS if step.enlarged else ())
    want_names = sorted(os.path.basename(stem) + e for e in ends)
    if os.path.dirname(stem) != options.save_dir or saved != want_names:
        raise Failure(f"the title says {title!r}; the folder holds {saved}")
    calc = os.path.join(work, "calc")
    result = subprocess.run([options.calc, "--format", "json", "--dxf", calc + ".dxf", "--svg",
                             calc + ".svg"] + step.calc_args, capture_output=True, timeout=30)
    if result.returncode != 0:
        raise Failure(f"kontur-calc {' '.join(step.calc_args)}: {result.stderr.decode()}")
    with open(calc + ".json", "wb") as report:
        report.write(result.stdout)
    for extension in (".dxf", ".svg", ".json"):
        with open(stem + extension, "rb") as got, open(calc + extension, "rb") as want:
            if got.read() != want.read():
                raise Failure(f"{stem}{extension} differs from what kontur-calc "
                              f"{' '.join(step.calc_args)} writes ({calc}{extension})")
    if read_indexed_png(stem + ".png") != want_png:
        raise Failure(f"{stem}.png is not the replay tool's shot of the same screen")
    if step.enlarged:
        check_saved_programs(step, options, stem, calc)
    if options.ezdxf_python:
        read = subprocess.run([options.ezdxf_python, "-c", EZDXF_CHECK, stem + ".dxf"],
                              capture_output=True, text=True, timeout=60)
        if read.returncode != 0:
            raise Failure(f"ezdxf cannot read {stem}.dxf: {read.stderr.strip()}")
        print(f"saved with Ctrl+S: {os.path.basename(stem)}.*; ezdxf reads the DXF: "
              f"{read.stdout.strip()}")
    return stem


def measure_idle(pid, name, seconds):
    cpu_before, switches_before = thread_usage(pid)
    time.sleep(seconds)
    cpu_after, switches_after = thread_usage(pid)
    return IdleMeasurement(name, seconds, cpu_after - cpu_before, switches_after - switches_before)


class BurstSound:
    def __init__(self, count, key_seconds, tone_seconds):
        self.count, self.key_seconds, self.tone_seconds = count, key_seconds, tone_seconds


def play_burst(burst, window, tones, deadline):
    """Sends the burst's keys at once and follows the sound until it has ended."""
    first_tone = len(tones.tones)
    args = ["key", "--delay", str(BURST_KEY_DELAY_MS)] + [burst.key.xdotool_args[-1]] * burst.count
    if burst.key.xdotool_args[0] != "key":
        raise Failure("a burst is of a named key")
    sent = time.monotonic()
    window.send(Key(None, args))
    last_key = time.monotonic()
    while True:
        tones.update()
        quiet = time.monotonic() - last_key > BURST_SETTLE_SECONDS
        if len(tones.tones) > first_tone and tones.run is None and quiet:
            break
        window.check_alive()
        deadline.check("waiting for the sound of the burst to end")
        time.sleep(POLL_SECONDS)
    burst_tones = tones.tones[first_tone:]
    del tones.tones[first_tone:]
    samples = sum(tone.length for tone in burst_tones)
    return BurstSound(burst.count, last_key - sent, samples / AUDIO_RATE)


def wait_for_tones(tones, count, ended, window, deadline, key_index):
    """Follows the sound until `count` tones have started (and, if `ended`, all ended)."""
    while True:
        tones.update()
        if tones.started() >= count and not (ended and tones.run is not None):
            return
        window.check_alive()
        deadline.check(f"waiting for tone {count} at key {key_index}")
        time.sleep(POLL_SECONDS)


def wait_for_sound_closed(tones, window, deadline, key_index):
    """Follows the sound until the program has closed its sound device, which it
    does a while after the last tone has ended (later on a busy machine)."""
    while True:
        tones.update()
        if not tones.writing:
            return
        window.check_alive()
        deadline.check(f"waiting for the sound device to close after key {key_index}")
        time.sleep(POLL_SECONDS)


def check_icon(xprop, env, window, icon_theme):
    """The window's icon (_NET_WM_ICON) is the build's icon of its size, opaque."""
    icons = desktop.window_icon(xprop, env, window)
    if len(icons) != 1:
        raise Failure(f"the window has {len(icons)} icons in _NET_WM_ICON, not one")
    width, height, pixels = icons[0]
    icon_png = os.path.join(icon_theme, f"{width}x{height}", "apps", "kontur.png")
    if not os.path.exists(icon_png):
        raise Failure(f"the window's icon is {width} x {height}, a size the build has no icon of")
    rgb = read_indexed_png(icon_png, (width, height))
    want = [0xFF000000 | rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]
            for i in range(0, len(rgb), 3)]
    if pixels != want:
        wrong = sum(1 for a, b in zip(pixels, want) if a != b)
        raise Failure(f"the window's {width} x {height} icon differs from {icon_png} in "
                      f"{wrong} pixels")


def start_bare(options, env, work, log, watch, deadline):
    """Starts the program on a display without a window manager; returns the process
    and its window once it is mapped."""
    process = subprocess.Popen([options.kontur], cwd=work, env=dict(env, SDL_AUDIODRIVER="dummy"),
                               stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                               preexec_fn=die_with_parent)
    window = watch.read(min(max(deadline.left(), 1), 20))
    if window is None:
        stop(process)
        raise Failure("at start-up: no window appeared")
    return process, window


def check_start_up(options, env, work, title, after_title, log, deadline):
    """Starts the program on the bare display: its window must appear once, and show
    the title as it appears; after Alt+Enter twice the next key's picture must be
    the replay tool's (after_title). Returns the
    milliseconds from the start to the window's appearance and to the start of the
    first capture that saw the title in it."""
    watch = desktop.TopLevelWatch(env["DISPLAY"])
    process = None
    try:
        started = time.monotonic()
        process, window = start_bare(options, env, work, log, watch, deadline)
        mapped = watch.first(desktop.MAP_NOTIFY) - started
        # The picture follows the map within a few X requests; a loaded machine may
        # let another client's capture in between.
        capture_deadline = Deadline(min(max(deadline.left(), 1), 5))
        while True:
            asked = time.monotonic()
            shot = subprocess.run([options.xwd, "-silent", "-id", str(window)], env=env,
                                  capture_output=True, timeout=10)
            got = parse_xwd(shot.stdout) if shot.returncode == 0 else None
            if got is not None and got.blocks_uniform and got.rgb == title:
                shown = asked - started
                break
            if process.poll() is not None:
                raise Failure(f"at start-up: the program ended with status {process.returncode}")
            capture_deadline.check("at start-up: the window never showed the title")
            time.sleep(0.005)
        # Windows made and dropped while hidden are never seen; one that was shown
        # and then replaced, or a second one shown, would be.
        watch.read(0.3)
        if watch.count(desktop.MAP_NOTIFY) != 1 or watch.destroyed(window):
            raise Failure("at start-up: the window appeared more than once")
        # Without a window manager nobody makes the window full screen, and SDL
        # takes the request as done: the picture must stay where the window has it.
        # The key after the two is drawn only once both have been handled.
        bare = Window(options, env, process, work)
        bare.id = str(window)
        bare.tool([options.xdotool, "windowfocus", "--sync", bare.id])
        for _ in range(2):
            bare.send(Key("Alt+Enter", ["key", "alt+Return"]))
        bare.send(Key("key Space", ["key", "space"]))
        bare.wait_for(shot_name(1), after_title,
                      Deadline(min(max(deadline.left(), 1), 10)))
        # Ending the program from outside closes its window: a clean end.
        process.terminate()
        status = process.wait(timeout=10)
        if status != 0:
            raise Failure(f"the program ended with status {status} when told to end")
        return mapped * 1000, shown * 1000
    finally:
        watch.close()
        stop(process)


def check_window_destroyed(options, env, work, deadline):
    """Another client destroys the program's window: the program ends as if the
    window had been closed, with status 0 and nothing on standard error."""
    watch = desktop.TopLevelWatch(env["DISPLAY"])
    process = None
    messages = os.path.join(work, "kontur-destroyed.log")
    try:
        with open(messages, "w") as log:
            process, window = start_bare(options, env, work, log, watch, deadline)
            subprocess.run([options.xdotool, "windowclose", str(window)], env=env,
                           capture_output=True, timeout=10)
            try:
                status = process.wait(timeout=max(min(deadline.left(), 10), 1))
            except subprocess.TimeoutExpired:
                raise Failure("the program went on after its window was destroyed") from None
        with open(messages) as log:
            said = log.read().strip()
        if status != 0 or said:
            raise Failure(f"after its window was destroyed the program ended with status "
                          f"{status}{', saying: ' + said if said else ''}")
    finally:
        watch.close()
        stop(process)


def play(options, steps, record, work, deadline):
    audio_path = os.path.join(work, "tone.fifo")
    for old in (audio_path, os.path.join(work, "tone.raw")):
        if os.path.lexists(old):
            os.remove(old)
    xvfb = kontur = window_manager = tones = None
    measurements, bursts = [], []
    with open(os.path.join(work, "xvfb.log"), "w") as xvfb_log, \
            open(os.path.join(work, "kontur.log"), "w") as kontur_log:
        try:
            xvfb, display = start_xvfb(options.xvfb, xvfb_log, deadline)
            env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY",)}
            # The titles are checked in German.
            env.update(DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="disk",
                       SDL_DISKAUDIOFILE=audio_path, LANGUAGE="de")
            # In a sanitizer build, the leak check at exit reports what the system's
            # D-Bus and graphics libraries keep (some of it in libraries already
            # unloaded, so it cannot be suppressed by name). Our own code's leaks are
            # checked by the headless tests, which run the same library.
            env["ASAN_OPTIONS"] = ":".join(
                filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
            title = read_indexed_png(os.path.join(work, shot_name(0) + ".png"))
            after_title = read_indexed_png(os.path.join(work, shot_name(1) + ".png"))
            mapped_ms, title_ms = check_start_up(options, env, work, title, after_title,
                                                 kontur_log, deadline)
            print(f"start-up: the window appeared {mapped_ms:.0f} ms after the program was "
                  f"started; the first capture showing the title was taken at {title_ms:.0f} ms")
            check_window_destroyed(options, env, work, deadline)
            window_manager = desktop.start_window_manager(options.window_manager, options.xprop,
                                                          display, xvfb_log, die_with_parent)
            tones = ToneTracker(audio_path)
            kontur = subprocess.Popen([options.kontur, "--save-dir", options.save_dir] +
                                      options.machining, cwd=work,
                                      env=env,
                                      stdin=subprocess.DEVNULL, stdout=kontur_log,
                                      stderr=kontur_log, preexec_fn=die_with_parent)
            window = Window(options, env, kontur, work)
            window.find(deadline)
            check_icon(options.xprop, env, window.id, options.icons)
            shots = {}

            def expected(index):
                if index not in shots:
                    shots[index] = read_indexed_png(os.path.join(work, shot_name(index) + ".png"))
                return shots[index]

            window.wait_for(shot_name(0), expected(0), deadline)
            key_index, tones_wanted = 0, 0
            fullscreen = False
            title_to_check = ()
            for step in steps:
                if isinstance(step, Save):
                    if step.calc_args == ["unwritable"]:
                        check_save_refused_by_folder(window, options, deadline)
                        title_to_check = RESTING_TITLES
                    elif step.calc_args is None:
                        # Refused like a key the program does not take.
                        wait_for_tones(tones, tones_wanted, True, window, deadline, key_index)
                        window.send(Key("Ctrl+S", ["key", "ctrl+s"]))
                        tones_wanted += 1
                        wait_for_tones(tones, tones_wanted, False, window, deadline, key_index)
                        if os.listdir(options.save_dir):
                            raise Failure("Ctrl+S before any calculation wrote files")
                    else:
                        stem = check_save(step, window, options, expected(key_index), work,
                                          deadline)
                        # The next save finds the folder empty again.
                        for name in os.listdir(options.save_dir):
                            if name.startswith(os.path.basename(stem)):
                                os.remove(os.path.join(options.save_dir, name))
                        # The page stays, and the title says its display mode again.
                        mode = (step.calc_args[step.calc_args.index("--mode") + 1]
                                if "--mode" in step.calc_args else "0")
                        title_to_check = (MODE_TITLE + mode,)
                    window.wait_for(shot_name(key_index), expected(key_index), deadline)
                    continue
                if isinstance(step, Fullscreen):
                    # Alt+Enter changes the window only: the picture stays the one
                    # of the last key, whole-pixel scaled, centred, black around.
                    window.send(Key("Alt+Enter", ["key", "alt+Return"]))
                    fullscreen = not fullscreen
                    window.wait_for(shot_name(key_index), expected(key_index), deadline,
                                    XVFB_SIZE if fullscreen else WINDOW_SIZE, resizing=True)
                    continue
                if isinstance(step, Idle):
                    # A tone still sounding keeps the sound device and its thread open.
                    wait_for_tones(tones, tones_wanted, True, window, deadline, key_index)
                    wait_for_sound_closed(tones, window, deadline, key_index)
                    measurements.append(measure_idle(kontur.pid, shot_name(key_index),
                                                     step.seconds))
                    window.wait_for(shot_name(key_index), expected(key_index), deadline)
                    continue
                if isinstance(step, Burst):
                    wait_for_tones(tones, tones_wanted, True, window, deadline, key_index)
                    bursts.append(play_burst(step, window, tones, deadline))
                    window.wait_for(shot_name(key_index), expected(key_index), deadline)
                    continue
                key_index += 1
                key_tones = record.tones_after_key.get(key_index, 0)
                if key_tones:
                    # Tones queued back to back would run together: let the last one end.
                    wait_for_tones(tones, tones_wanted, True, window, deadline, key_index)
                window.send(step)
                tones_wanted += key_tones
                wait_for_tones(tones, tones_wanted, False, window, deadline, key_index)
                if key_index in record.shots:
                    window.wait_for(shot_name(key_index), expected(key_index), deadline)
                if title_to_check:
                    title = window_title(options.xprop, env, window.id)
                    if title not in title_to_check and not (
                            title_to_check is RESTING_TITLES and title.startswith(MODE_TITLE)):
                        raise Failure(f"after the key that followed Ctrl+S the title is {title!r}, "
                                      f"not {' or '.join(title_to_check)}")
                    title_to_check = ()
            try:
                status = kontur.wait(timeout=max(deadline.left(), 1))
            except subprocess.TimeoutExpired:
                raise Failure("the program did not end after the last key") from None
            if status != 0:
                raise Failure(f"the program ended with status {status}; see {work}/kontur.log")
            return measurements, bursts, tones.finish(), tones_wanted
        finally:
            stop(kontur)
            stop(window_manager)
            stop(xvfb)
            if tones is not None:
                tones.close()


def check_tones(tones, wanted):
    problems = []
    if len(tones) != wanted:
        problems.append(f"{len(tones)} tones in the sound, the replay tool beeped {wanted} times")
    for tone in tones:
        hz, ms = tone.frequency(), tone.milliseconds()
        print(f"tone: {hz:.2f} Hz for {ms:.1f} ms ({tone.length} samples, {tone.crossings} "
              f"zero crossings)")
        if abs(hz - TONE_HZ) > TONE_HZ * TOLERANCE or abs(ms - TONE_MS) > TONE_MS * TOLERANCE:
            problems.append(f"tone of {hz:.2f} Hz for {ms:.1f} ms, wanted about {TONE_HZ} Hz "
                            f"for {TONE_MS:.0f} ms")
    return problems


def check_bursts(bursts):
    problems = []
    for burst in bursts:
        # The tone of each key replaces the one still sounding: the sound lasts from
        # the first key to one tone length after the last.
        most = burst.key_seconds + TONE_MS / 1000 + BURST_SLACK_SECONDS
        print(f"{burst.count} refused keys in {burst.key_seconds:.2f} s: "
              f"{burst.tone_seconds:.2f} s of tone")
        if burst.tone_seconds > most:
            problems.append(f"{burst.count} refused keys in {burst.key_seconds:.2f} s gave "
                            f"{burst.tone_seconds:.2f} s of tone, more than {most:.2f} s")
    return problems


def stop_on_signal(received, _frame):
    print(f"FAILED: stopped by signal {received}", file=sys.stderr)
    sys.exit(128 + received)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kontur", required=True)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--session", required=True)
    parser.add_argument("--work", required=True, help="folder for shots, captures and logs")
    parser.add_argument("--xvfb", default="Xvfb")
    parser.add_argument("--xdotool", default="xdotool")
    parser.add_argument("--xwd", default="xwd")
    parser.add_argument("--xprop", default="xprop")
    parser.add_argument("--calc", required=True, help="kontur-calc, for what Ctrl+S must save")
    parser.add_argument("--ezdxf-python", help="a Python that has ezdxf, to read the saved DXF")
    parser.add_argument("--icons", required=True,
                        help="the build's icon folder: SIZExSIZE/apps/kontur.png")
    parser.add_argument("--window-manager", default="openbox",
                        help="an EWMH window manager taking --sm-disable, for full screen")
    parser.add_argument("--timeout", type=float, default=120, help="seconds for everything")
    parser.add_argument("--max-cpu", type=float, default=0.003,
                        help="largest share of one core the waiting program may use")
    parser.add_argument("--max-wakeups", type=float, default=5,
                        help="most voluntary context switches a second of the waiting program")
    options = parser.parse_args()

    # A terminating signal ends the script through its clean-up like any failure.
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, stop_on_signal)

    deadline = Deadline(options.timeout)
    for name in ("kontur", "replay", "session", "icons", "calc"):
        setattr(options, name, os.path.abspath(getattr(options, name)))
    work = os.path.abspath(options.work)
    os.makedirs(work, exist_ok=True)
    for old in os.listdir(work):
        if old.endswith((".png", ".txt", ".ppm")):
            os.remove(os.path.join(work, old))
    options.save_dir = os.path.join(work, "saved")
    if os.path.isdir(options.save_dir):
        for old in os.listdir(options.save_dir):
            os.remove(os.path.join(options.save_dir, old))
    else:
        os.makedirs(options.save_dir)
    try:
        steps, options.machining = read_session(options.session)
        script = os.path.join(work, "replay.txt")
        write_replay_script(steps, script)
        record = run_replay(options.replay, script, work, deadline)
        keys = sum(isinstance(s, Key) for s in steps)
        if not record.ended_by_exit or record.last_shot != keys - 1:
            raise Failure("the session must end the program with its last key")
        measurements, bursts, tones, tones_wanted = play(options, steps, record, work, deadline)
    except (Failure, desktop.DesktopFailure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    problems = check_tones(tones, tones_wanted) + check_bursts(bursts)
    for idle in measurements:
        print(f"waiting on {idle.name} for {idle.seconds:g} s: {idle.cpu_share * 100:.3f}% of "
              f"one core, {idle.wakeups:.1f} wakeups/s")
        if idle.cpu_share > options.max_cpu:
            problems.append(f"waiting on {idle.name}, the program used "
                            f"{idle.cpu_share * 100:.2f}% of one core")
        if idle.wakeups > options.max_wakeups:
            problems.append(f"waiting on {idle.name}, the program woke {idle.wakeups:.1f} "
                            f"times a second")
    print(f"{keys} keys played, every screen equal to the replay tool's")
    for problem in problems:
        print(f"FAILED: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
