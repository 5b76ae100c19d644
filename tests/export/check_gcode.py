#!/usr/bin/env python3
"""kontur-calc's G-code for every solution of the shared table, run by a real
interpreter started once for the whole table: LinuxCNC's rs274 (which refuses
an arc whose end is off its circle) or the npm package gcode-toolpath. The
moves each finds must be the contour of the JSON report: the same arcs, ends
and centres within 1e-4 mm, in the same direction, cut at the depth between
rapid moves at the safe height.

rs274 also runs every solution's whole machine program, cut with a tool
beside the line: what it reports must be the safety line, tool change and
spindle asked for, the passes down to the depth at the plunge feed, a plunge
off the part, a tool centre never closer to the line than the tool's radius
and no point of the line farther from it, on the asked side, climbing or
conventional as asked. A tool too large is refused."""
import argparse
import fcntl
import json
import math
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cam_inputs  # noqa: E402
from check_dxf import fail  # noqa: E402

TOLERANCE = 1e-4
MIN_ARC_RADIUS = 0.002  # a smaller arc is straight moves: interpreters refuse it
# Beyond the shared table: a circle too small for an arc, with a sector of
# nearly a whole turn and one whose ends lie within the resolution.
OWN_ROWS = [("circle 1 of radius 0.001",
             ["--sectors", "359", "1", "0", "0", "0.001", "10", "0", "2", "8"])]
# Every other row is cut with settings of its own, the rest with the defaults.
DEFAULTS = {"safe_z": 5.0, "depth": 0.0, "feed": 100.0}
OWN_SETTINGS = (["--safe-z", "12.5", "--depth", "-1.25", "--feed", "250"],
                {"safe_z": 12.5, "depth": -1.25, "feed": 250.0})


class Program:
    """One solution's G-code file and the contour it must cut; machining is
    None for the plain program of the centre on the line, otherwise the
    machining options it was written with."""

    def __init__(self, what, path, arcs, settings, machining=None):
        self.what, self.path, self.arcs, self.settings = what, path, arcs, settings
        self.machining = machining


def write_programs(calc, work):
    programs = []
    for row, (what, arguments) in enumerate(cam_inputs.rows() + OWN_ROWS):
        options, settings = OWN_SETTINGS if row % 2 else ([], DEFAULTS)
        report = json.loads(cam_inputs.run_calc(calc, ["--format", "json"] + arguments))
        for one_case in report["cases"]:
            for solution in one_case["solutions"]:
                choice = f"{one_case['case']}.{solution['solution']}"
                path = os.path.join(work, f"row{row}-{choice}.ngc")
                cam_inputs.run_calc(calc, ["--solution", choice, "--gcode", path] + options +
                                    arguments)
                programs.append(Program(f"{what}, solution {choice}", path,
                                        solution["contour"]["arcs"], settings))
    if not programs:
        fail("no solution in the whole table")
    return programs


def close(p, q):
    return math.dist(p, q) <= TOLERANCE


def check_moves(program, moves):
    """moves: (kind, start, end, centre, ccw, z) in order; kind rapid, line or arc."""
    name = program.what
    settings = program.settings
    first = program.arcs[0]["start"]
    # Up, over the start, down, the chain, up.
    if len(moves) < 5 or [m[0] for m in moves[:2]] != ["rapid", "rapid"] or \
            not math.isclose(moves[0][5], settings["safe_z"]) or not close(moves[1][2], first) or \
            not math.isclose(moves[1][5], settings["safe_z"]) or moves[-1][0] != "rapid" or \
            not math.isclose(moves[-1][5], settings["safe_z"]):
        fail(f"{name}: the rapid moves of {moves}")
    plunge, chain = moves[2], moves[3:-1]
    if plunge[0] != "line" or not close(plunge[2], first) or \
            not math.isclose(plunge[5], settings["depth"]):
        fail(f"{name}: the feed down is {plunge}")
    if any(m[0] == "rapid" or not math.isclose(m[5], settings["depth"]) for m in chain):
        fail(f"{name}: the chain leaves the depth {settings['depth']}: {chain}")
    at, position = 0, first
    for arc in program.arcs:
        if arc["radius"] < MIN_ARC_RADIUS or \
                math.dist(arc["start"], arc["end"]) < 2 * TOLERANCE:
            # Straight moves near the circle, or none, to the arc's end.
            taken = 0
            while at < len(chain) and taken < 2 and chain[at][0] == "line" and \
                    abs(math.dist(chain[at][2], arc["centre"]) - arc["radius"]) <= TOLERANCE:
                position = chain[at][2]
                at, taken = at + 1, taken + 1
            if not close(position, arc["end"]):
                fail(f"{name}: the straight moves for {arc} end at {position}")
            continue
        move = chain[at] if at < len(chain) else None
        if move is None or move[0] != "arc" or not close(move[2], arc["end"]) or \
                not close(move[3], arc["centre"]) or move[4] != arc["ccw"]:
            fail(f"{name}: arc {arc} is cut as {move}")
        if close(move[1], move[2]):
            fail(f"{name}: a whole turn where the contour has {arc}")
        position = move[2]
        at += 1
    if at != len(chain):
        fail(f"{name}: moves after the contour: {chain[at:]}")


# The machining each solution of the table is cut with in turn: both sides,
# climb and conventional, with and without lead arcs, passes, plunge feed,
# tool change, spindle and inch. The tool's diameter follows the contour:
# half its smallest radius, at most 2.
MACHININGS = (
    {"side": "left"},
    {"side": "right", "conventional": True, "lead": 0.75},
    {"side": "left", "conventional": True, "lead": 0, "step_down": 0.4, "plunge_feed": 40,
     "tool": 3, "spindle": 12000, "units": "inch"},
    {"side": "right", "step_down": 0.25, "spindle": 800.4, "tool": 2},
)
MACHINE_DEPTH = -1.0
# A path that would cut into the line is refused.
GOUGE_REFUSAL = "and cut into the line"
# So is an inside corner (where a given circle of radius 0 is a point).
CORNER_REFUSAL = "which no round tool can cut out"
# The refusals are read in English, whatever the caller's language.
ENGLISH = dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="")
# The rows whose every solution a small tool cuts on either side: the example
# in both display modes.
ALWAYS_CUT = (0, 1)
SAMPLES = 48


def machining_arguments(machining, diameter):
    arguments = ["--tool-diameter", repr(diameter), "--side", machining["side"],
                 "--depth", repr(MACHINE_DEPTH)]
    if machining.get("conventional"):
        arguments.append("--conventional")
    for key, option in (("lead", "--lead"), ("step_down", "--step-down"),
                        ("plunge_feed", "--plunge-feed"), ("tool", "--tool"),
                        ("spindle", "--spindle"), ("units", "--units")):
        if key in machining:
            arguments += [option, str(machining[key])]
    return arguments


def machine_program(calc, what, choice, arguments, arcs, machining, path, row):
    """The machine program of choice (the --solution or --profile option) with
    a tool of half the line's smallest radius (at most 2), or None where it is
    refused because the tool cannot cut it without cutting into the line: a
    sector that wraps round the next arc, a narrow place, an inside corner."""
    machining["diameter"] = min(2.0, min(a["radius"] for a in arcs) / 2)
    if os.path.exists(path):
        os.remove(path)
    done = subprocess.run([calc, "--gcode", path] + choice +
                          machining_arguments(machining, machining["diameter"]) + arguments,
                          capture_output=True, text=True, timeout=60, env=ENGLISH)
    if done.returncode == 2 and (GOUGE_REFUSAL in done.stderr or CORNER_REFUSAL in done.stderr) \
            and not os.path.exists(path) and row not in ALWAYS_CUT:
        return None
    if done.returncode != 0:
        fail(f"{what} {machining}: status {done.returncode}: {done.stderr}")
    return Program(f"{what}, {machining}", path, arcs,
                   {"safe_z": 5.0, "depth": MACHINE_DEPTH, "feed": 100.0}, machining)


def write_machine_programs(calc, work):
    programs, turn = [], 0
    for row, (what, arguments) in enumerate(cam_inputs.rows() + OWN_ROWS):
        report = json.loads(cam_inputs.run_calc(calc, ["--format", "json"] + arguments))
        for one_case in report["cases"]:
            for solution in one_case["solutions"]:
                arcs = solution["contour"]["arcs"]
                machining = dict(MACHININGS[turn % len(MACHININGS)])
                turn += 1
                choice = f"{one_case['case']}.{solution['solution']}"
                program = machine_program(calc, f"{what}, solution {choice}",
                                          ["--solution", choice], arguments, arcs, machining,
                                          os.path.join(work, f"machine-row{row}-{choice}.ngc"),
                                          row)
                if program:
                    programs.append(program)
    return programs + write_profile_programs(calc, work)


# Each case's closed profile is cut outside and inside in turn, climbing or not.
PROFILE_MACHININGS = (
    {"side": "outside"},
    {"side": "inside", "step_down": 0.5, "plunge_feed": 30, "spindle": 6000},
    {"side": "outside", "conventional": True, "lead": 0.3, "units": "inch", "tool": 1},
    {"side": "inside", "conventional": True},
)


def write_profile_programs(calc, work):
    programs, turn = [], 0
    for row, (what, arguments) in enumerate(cam_inputs.rows()):
        report = json.loads(cam_inputs.run_calc(calc, ["--format", "json"] + arguments))
        for one_case in report["cases"]:
            if not one_case["solutions"]:
                continue
            case = str(one_case["case"])
            done = subprocess.run([calc, "--format", "json", "--profile", case] + arguments,
                                  capture_output=True, text=True, timeout=60, env=ENGLISH)
            if done.returncode != 0:
                continue  # no profile: the profile's own checks see to that
            arcs = json.loads(done.stdout)["cases"][0]["profile"]["arcs"]
            machining = dict(PROFILE_MACHININGS[turn % len(PROFILE_MACHININGS)])
            turn += 1
            program = machine_program(calc, f"{what}, profile {case}", ["--profile", case],
                                      arguments, arcs, machining,
                                      os.path.join(work, f"profile-row{row}-{case}.ngc"), row)
            if program:
                programs.append(program)
    if not programs:
        fail("no profile in the whole table")
    return programs


def sweep_of(arc):
    turn = (arc["end_angle"] - arc["start_angle"]) if arc["ccw"] else \
        (arc["start_angle"] - arc["end_angle"])
    return turn % 360 or 360


def arc_points(centre, radius, start_angle, sweep, ccw, count=SAMPLES):
    sign = 1 if ccw else -1
    return [(centre[0] + radius * math.cos(math.radians(start_angle + sign * sweep * k / count)),
             centre[1] + radius * math.sin(math.radians(start_angle + sign * sweep * k / count)))
            for k in range(count + 1)]


def line_points(arc):
    return arc_points(arc["centre"], arc["radius"], arc["start_angle"], sweep_of(arc), arc["ccw"])


def angle_of(centre, p):
    return math.degrees(math.atan2(p[1] - centre[1], p[0] - centre[0])) % 360


def on_arc(centre, start, end, ccw, p):
    """Whether p's direction from centre lies within the arc from start to end."""
    a, b, c = angle_of(centre, start), angle_of(centre, end), angle_of(centre, p)
    if not ccw:
        a, b = b, a
    return (c - a) % 360 <= (b - a) % 360 + 1e-9


def distance_to_move(p, move):
    """The distance of p from a feed move (a line or an arc of rs274's)."""
    kind, start, end, centre, ccw = move[:5]
    if kind == "arc":
        if on_arc(centre, start, end, ccw, p):
            return abs(math.dist(p, centre) - math.dist(start, centre))
        return min(math.dist(p, start), math.dist(p, end))
    dx, dy = end[0] - start[0], end[1] - start[1]
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0, min(1, ((p[0] - start[0]) * dx + (p[1] - start[1]) * dy) /
                                         length))
    return math.dist(p, (start[0] + t * dx, start[1] + t * dy))


def distance_to_line(p, arcs):
    best = math.inf
    for arc in arcs:
        if on_arc(arc["centre"], arc["start"], arc["end"], arc["ccw"], p):
            best = min(best, abs(math.dist(p, arc["centre"]) - arc["radius"]))
        best = min(best, math.dist(p, arc["start"]), math.dist(p, arc["end"]))
    return best


def move_points(move):
    kind, start, end, centre, ccw = move[:5]
    if kind != "arc":
        return [(start[0] + (end[0] - start[0]) * k / 8, start[1] + (end[1] - start[1]) * k / 8)
                for k in range(9)]
    sweep = (angle_of(centre, end) - angle_of(centre, start)) % 360
    sweep = (sweep if ccw else (360 - sweep) % 360) or 360
    return arc_points(centre, math.dist(start, centre), angle_of(centre, start), sweep, ccw)


def cross(u, v):
    return u[0] * v[1] - u[1] * v[0]


def check_sides(program, cut, half):
    """Every arc of the path beside the line: on the asked side of the line's
    own direction, with the line to the right of the cut when climbing."""
    machining = program.machining
    name = program.what
    for move in cut:
        if move[0] != "arc":
            continue
        kind, start, end, centre, ccw = move[:5]
        line = [a for a in program.arcs if math.dist(a["centre"], centre) <= TOLERANCE and
                abs(abs(math.dist(start, centre) - a["radius"]) - half) <= 2 * TOLERANCE]
        if not line:
            continue  # a lead arc
        arc = line[0]
        p = move_points(move)[SAMPLES // 2]
        radial = ((p[0] - centre[0]) / math.dist(p, centre), (p[1] - centre[1]) / math.dist(p, centre))
        q = (centre[0] + arc["radius"] * radial[0], centre[1] + arc["radius"] * radial[1])
        along = (-radial[1], radial[0]) if arc["ccw"] else (radial[1], -radial[0])
        cut_along = (-radial[1], radial[0]) if ccw else (radial[1], -radial[0])
        left = cross(along, (p[0] - q[0], p[1] - q[1])) > 0
        # A profile runs counter-clockwise: the part to its left, outside to its right.
        if left != (machining["side"] in ("left", "inside")):
            fail(f"{name}: the tool runs {'left' if left else 'right'} of {arc}")
        line_right = cross(cut_along, (q[0] - p[0], q[1] - p[1])) < 0
        if line_right == bool(machining.get("conventional")):
            fail(f"{name}: {'conventional' if line_right else 'climb'} milling along {arc}")


def check_machine_program(program, moves, events):
    machining = program.machining
    name = program.what
    half = machining["diameter"] / 2
    lead = machining.get("lead", half)
    names = [e[0] for e in events]
    first_motion = next(i for i, n in enumerate(names) if n in ("STRAIGHT_TRAVERSE", "ARC_FEED",
                                                                 "STRAIGHT_FEED"))
    before = events[:first_motion]
    unit = "CANON_UNITS_INCHES" if machining.get("units") == "inch" else "CANON_UNITS_MM"
    wanted = [("USE_LENGTH_UNITS", unit),
              ("COMMENT", '"interpreter: cutter radius compensation off"'),
              ("COMMENT", '"interpreter: motion mode set to none"')]
    if "tool" in machining:
        wanted.append(("CHANGE_TOOL", str(machining["tool"])))
    if "spindle" in machining:
        wanted += [("SET_SPINDLE_SPEED", f"0, {round(machining['spindle'])}.0000"),
                   ("START_SPINDLE_CLOCKWISE", "0")]
    for event in wanted:
        if event not in before:
            fail(f"{name}: no {event} before the first move: {before}")
    if not any(n == "USE_TOOL_LENGTH_OFFSET" and v.startswith("0.0000 0.0000 0.0000")
               for n, v in before):
        fail(f"{name}: the tool length offset is not cancelled before the first move")
    last_feed = max(i for i, n in enumerate(names) if n in ("ARC_FEED", "STRAIGHT_FEED"))
    if "spindle" in machining and "STOP_SPINDLE_TURNING" not in names[last_feed:]:
        fail(f"{name}: the spindle is not stopped after the last cut")

    # The passes: each plunges at the plunge feed, then cuts the whole path.
    plunges = [m for m in moves if m[0] == "line" and m[1] == (m[2][0], m[2][1]) and
               m[5] < m[7]]
    step = machining.get("step_down")
    count = math.ceil(-MACHINE_DEPTH / step - 1e-9) if step else 1
    depths = [max(-step * k, MACHINE_DEPTH) for k in range(1, count + 1)] if step else \
        [MACHINE_DEPTH]
    if [round(m[5], 4) for m in plunges] != [round(d, 4) for d in depths]:
        fail(f"{name}: passes at {[m[5] for m in plunges]}, not {depths}")
    plunge_feed = machining.get("plunge_feed", program.settings["feed"])
    if any(not math.isclose(m[6], plunge_feed) for m in plunges):
        fail(f"{name}: plunged at {[m[6] for m in plunges]}, not {plunge_feed}")
    cut = [m for m in moves if m[0] != "rapid" and m not in plunges]
    if any(not math.isclose(m[6], program.settings["feed"]) for m in cut):
        fail(f"{name}: a cut not at the feed {program.settings['feed']}")
    passes = [[m for m in cut if math.isclose(m[5], d)] for d in depths]
    if any(len(p) == 0 or [m[:5] for m in p] != [m[:5] for m in passes[0]] for p in passes):
        fail(f"{name}: the passes do not each cut the same whole path")
    path = passes[0]

    # Off the part at the plunge, never closer than the tool's radius, nothing left.
    if distance_to_line(plunges[0][2], program.arcs) < half + lead / 2 - TOLERANCE:
        fail(f"{name}: plunges {distance_to_line(plunges[0][2], program.arcs)} from the line")
    closest = min(distance_to_line(p, program.arcs) for m in path for p in move_points(m))
    if closest < half - 2 * TOLERANCE:
        fail(f"{name}: the tool's centre comes {closest} near the line, radius {half}")
    farthest = max(min(distance_to_move(p, m) for m in path)
                   for arc in program.arcs for p in line_points(arc))
    if farthest > half + 2 * TOLERANCE:
        fail(f"{name}: a point of the line lies {farthest} from the tool's path, radius {half}")
    check_sides(program, path, half)


def check_refusals(calc, work):
    """A tool too large for the third circle's arc is refused: status 2, one
    line naming the arc, no file."""
    path = os.path.join(work, "too-large.ngc")
    done = subprocess.run([calc, "--solution", "1.1", "--gcode", path, "--tool-diameter", "16",
                           "--side", "left", "0", "0", "2", "10", "0", "2", "8"],
                          capture_output=True, text=True, timeout=60, env=ENGLISH)
    if done.returncode != 2 or os.path.exists(path) or "circle 3 (radius 8.0000)" not in \
            done.stderr or done.stderr.count("\n") != 1:
        fail(f"a tool too large: status {done.returncode}, {done.stderr!r}")


def machine_lock(name):
    """Holds a lock of the whole machine, for every user: rs274 keeps its tool
    table in shared memory, so a run of another build's test at the same time
    would change it under this one. Read-only is enough for flock, and opens a
    lock file another user made."""
    path = os.path.join(tempfile.gettempdir(), name)
    try:
        descriptor = os.open(path, os.O_RDONLY)
    except FileNotFoundError:
        descriptor = os.open(path, os.O_RDONLY | os.O_CREAT, 0o644)
    fcntl.flock(descriptor, fcntl.LOCK_EX)
    return descriptor


def run_rs274(rs274, programs, work):
    """One run over all programs: each one's blocks after a marking comment,
    its end (M2) left for the last."""
    combined = os.path.join(work, "all.ngc")
    with open(combined, "w") as out:
        for index, program in enumerate(programs):
            with open(program.path) as f:
                lines = f.read().splitlines()
            if lines[-1] != "M2" or "M2" in lines[:-1] or any(re.search(r"\bR", l) for l in lines
                                                                if not l.startswith("(")):
                fail(f"{program.what}: the program does not end once with M2, or has R: {lines}")
            out.write(f"(PROGRAMM {index})\n" + "\n".join(lines[:-1]) + "\n")
        out.write("M2\n")
    lock = machine_lock("kontur-rs274.lock")
    try:
        done = subprocess.run([rs274, "-g", combined], stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, cwd=work, timeout=300)
    finally:
        os.close(lock)
    moves = [[] for _ in programs]
    events = [[] for _ in programs]
    current, position, feed = None, (0.0, 0.0, 0.0), 0.0
    for line in done.stdout.splitlines():
        call = re.search(r"N\.+\s+(\w+)\((.*)\)$", line)
        if not call:
            continue
        name, values = call.group(1), call.group(2)
        marker = re.fullmatch(r'"PROGRAMM (\d+)"', values)
        if name == "COMMENT" and marker:
            current = int(marker.group(1))
            continue
        if current is None:
            continue
        events[current].append((name, values))
        if name == "SET_FEED_RATE":
            feed = float(values)
        if name not in ("STRAIGHT_TRAVERSE", "STRAIGHT_FEED", "ARC_FEED"):
            continue
        numbers = [float(v) for v in values.split(",")]
        if name == "ARC_FEED":
            end = (numbers[0], numbers[1], numbers[5])
            if abs(numbers[4]) != 1:
                fail(f"{programs[current].what}: rs274 turns {numbers[4]} times: {line}")
            moves[current].append(("arc", position[:2], end[:2], (numbers[2], numbers[3]),
                                   numbers[4] > 0, end[2], feed, position[2]))
        else:
            end = tuple(numbers[:3])
            kind = "rapid" if name == "STRAIGHT_TRAVERSE" else "line"
            moves[current].append((kind, position[:2], end[:2], None, None, end[2], feed,
                                   position[2]))
        position = end
    if done.returncode != 0:
        which = programs[current].what if current is not None else "the start"
        fail(f"rs274 stops in {which}: {done.stdout[-1500:]} {done.stderr[-1500:]}")
    for program, found, seen in zip(programs, moves, events):
        if program.machining is None:
            check_moves(program, [m[:6] for m in found])
        else:
            check_machine_program(program, found, seen)


def run_toolpath(node, script, programs):
    package = os.path.join(os.path.dirname(os.path.abspath(script)), "node_modules",
                           "gcode-toolpath")
    if not os.path.isdir(package):
        fail('gcode-toolpath is missing: run "npm ci" in tests/export/gcode (./kontur.sh test does)')
    done = subprocess.run([node, script] + [p.path for p in programs], capture_output=True,
                          text=True, timeout=300)
    if done.returncode != 0:
        fail(f"gcode-toolpath: {done.stderr}")
    found = json.loads(done.stdout)
    for program in programs:
        moves = [(m["kind"], tuple(m["start"][:2]), tuple(m["end"][:2]),
                  tuple(m["centre"][:2]) if m["kind"] == "arc" else None, m.get("ccw"),
                  m["end"][2]) for m in found[program.path]]
        check_moves(program, moves)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calc", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--rs274")
    parser.add_argument("--node")
    parser.add_argument("--toolpath-script")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    programs = write_programs(args.calc, args.work)
    if args.rs274:
        check_refusals(args.calc, args.work)
        run_rs274(args.rs274, programs + write_machine_programs(args.calc, args.work), args.work)
    if args.node:
        run_toolpath(args.node, args.toolpath_script, programs)
    print("ok")


if __name__ == "__main__":
    main()
