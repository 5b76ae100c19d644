#!/usr/bin/env python3
"""kontur-calc's G-code for every solution of the shared table, run by a real
interpreter started once for the whole table: LinuxCNC's rs274 (which refuses
an arc whose end is off its circle) or the npm package gcode-toolpath. The
moves each finds must be the contour of the JSON report: the same arcs, ends
and centres within 1e-4 mm, in the same direction, cut at the depth between
rapid moves at the safe height."""
import argparse
import json
import math
import os
import re
import subprocess
import sys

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
    """One solution's G-code file and the contour it must cut."""

    def __init__(self, what, path, arcs, settings):
        self.what, self.path, self.arcs, self.settings = what, path, arcs, settings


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
    done = subprocess.run([rs274, "-g", combined], stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, cwd=work, timeout=300)
    moves = [[] for _ in programs]
    current, position = None, (0.0, 0.0, 0.0)
    for line in done.stdout.splitlines():
        call = re.search(r"N\.+\s+(\w+)\((.*)\)$", line)
        if not call:
            continue
        name, values = call.group(1), call.group(2)
        marker = re.fullmatch(r'"PROGRAMM (\d+)"', values)
        if name == "COMMENT" and marker:
            current = int(marker.group(1))
            continue
        if name not in ("STRAIGHT_TRAVERSE", "STRAIGHT_FEED", "ARC_FEED") or current is None:
            continue
        numbers = [float(v) for v in values.split(",")]
        if name == "ARC_FEED":
            end = (numbers[0], numbers[1], numbers[5])
            if abs(numbers[4]) != 1:
                fail(f"{programs[current].what}: rs274 turns {numbers[4]} times: {line}")
            moves[current].append(("arc", position[:2], end[:2], (numbers[2], numbers[3]),
                                   numbers[4] > 0, end[2]))
        else:
            end = tuple(numbers[:3])
            kind = "rapid" if name == "STRAIGHT_TRAVERSE" else "line"
            moves[current].append((kind, position[:2], end[:2], None, None, end[2]))
        position = end
    if done.returncode != 0:
        which = programs[current].what if current is not None else "the start"
        fail(f"rs274 stops in {which}: {done.stdout[-1500:]} {done.stderr[-1500:]}")
    for program, found in zip(programs, moves):
        check_moves(program, found)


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
        run_rs274(args.rs274, programs, args.work)
    if args.node:
        run_toolpath(args.node, args.toolpath_script, programs)
    print("ok")


if __name__ == "__main__":
    main()
