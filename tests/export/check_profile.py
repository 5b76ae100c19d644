#!/usr/bin/env python3
"""The closed profiles kontur-calc draws (--profile K --dxf), for every solved
case of the shared table of inputs and of profile_inputs.txt in both display
modes, read back by a real CAD program, each started once for all of them:

  --client freecad    FreeCAD joins the layer FALLk_PROFIL into one closed
                      wire, makes a face of exactly the area the JSON report's
                      arcs enclose and a solid of that area times the height
  --client openscad   OpenSCAD imports the layer and extrudes it without a
                      warning, into a solid of about that volume

A case without a profile must be refused with status 2, one line and no file.
"""
import argparse
import json
import math
import os
import subprocess

from check_dxf import HERE, fail, read_inputs, run_reader

HEIGHT = 5.0
# OpenSCAD cuts arcs into chords; a part of any size is placed this far from the last.
OPENSCAD_SPACING = 10000.0


def without_mode(arguments):
    """The arguments of a row without its --mode option."""
    kept, skip = [], False
    for argument in arguments:
        if skip:
            skip = False
        elif argument == "--mode":
            skip = True
        else:
            kept.append(argument)
    return kept


def enclosed_area(arcs):
    """The area a closed loop of the report's arcs encloses, positive when it
    runs counter-clockwise."""
    twice = 0.0
    for arc in arcs:
        (sx, sy), (ex, ey), r = arc["start"], arc["end"], arc["radius"]
        turn = arc["end_angle"] - arc["start_angle"] if arc["ccw"] else \
            arc["start_angle"] - arc["end_angle"]
        angle = math.radians(turn % 360.0)
        segment = r * r * (angle - math.sin(angle))
        twice += sx * ey - ex * sy + (segment if arc["ccw"] else -segment)
    return twice / 2


def make_profiles(calc, work):
    """(name, DXF file, case, profile arcs) of every profile; checks the refusals."""
    rows = read_inputs(os.path.join(HERE, "inputs.txt")) + \
        read_inputs(os.path.join(HERE, "profile_inputs.txt"))
    profiles, refused = [], 0
    for number, (name, arguments) in enumerate(rows):
        for mode in ("0", "1"):
            base = ["--mode", mode] + without_mode(arguments)
            report = json.loads(subprocess.run([calc, "--format", "json"] + base,
                                               capture_output=True, text=True,
                                               timeout=60).stdout)
            for one_case in report["cases"]:
                if not one_case["solved"]:
                    continue
                k = one_case["case"]
                what = f"{name}, mode {mode}, case {k}"
                dxf = os.path.join(work, f"profile{number:02d}_{mode}_{k}.dxf")
                if os.path.exists(dxf):
                    os.remove(dxf)
                done = subprocess.run([calc, "--profile", str(k), "--format", "json", "--dxf",
                                       dxf] + base, capture_output=True, text=True, timeout=60)
                if done.returncode == 2:
                    refused += 1
                    lines = done.stderr.splitlines()
                    if len(lines) != 1 or "kein geschlossenes Profil" not in lines[0] or \
                            done.stdout or os.path.exists(dxf):
                        fail(f"{what}: refused with {done.stderr!r}, {len(done.stdout)} bytes "
                             f"out, file {os.path.exists(dxf)}")
                    continue
                if done.returncode != 0:
                    fail(f"{what}: kontur-calc status {done.returncode}: {done.stderr}")
                arcs = json.loads(done.stdout)["cases"][0]["profile"]["arcs"]
                profiles.append((what, dxf, k, arcs))
    if not profiles or not refused:
        fail(f"{len(profiles)} profiles and {refused} refusals: the table shows too little")
    return profiles


def check_with_freecad(profiles, freecad, work):
    found = run_reader([freecad], os.path.join(HERE, "freecad_profile.py"),
                       [(what, dxf, None) for what, dxf, _, _ in profiles], work,
                       {"KONTUR_PROFILE_HEIGHT": str(HEIGHT)})
    for what, dxf, _, arcs in profiles:
        got = found[dxf]
        area = enclosed_area(arcs)
        if area <= 0:
            fail(f"{what}: the report's profile runs clockwise (area {area})")
        if got.get("edges") != len(arcs) or not got.get("closed"):
            fail(f"{what}: FreeCAD made {got} of {len(arcs)} arcs")
        if not math.isclose(got["area"], area, rel_tol=1e-9) or \
                not math.isclose(got["volume"], area * HEIGHT, rel_tol=1e-9):
            fail(f"{what}: FreeCAD's face {got['area']} and solid {got['volume']}, "
                 f"the arcs enclose {area}")


def stl_volume(path):
    """The volume an ASCII STL file encloses."""
    volume, corners = 0.0, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if words and words[0] == "vertex":
                corners.append(tuple(float(w) for w in words[1:4]))
                if len(corners) == 3:
                    a, b, c = corners
                    volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) -
                               a[1] * (b[0] * c[2] - b[2] * c[0]) +
                               a[2] * (b[0] * c[1] - b[1] * c[0])) / 6
                    corners = []
    return volume


def check_with_openscad(profiles, openscad, work):
    scad = os.path.join(work, "profiles.scad")
    stl = os.path.join(work, "profiles.stl")
    # The outlines side by side in the plane, extruded at once: one solid of
    # many parts, without the slow union of solids.
    with open(scad, "w", encoding="utf-8") as f:
        f.write(f"linear_extrude(height={HEIGHT}) {{\n")
        for number, (_, dxf, k, _) in enumerate(profiles):
            f.write(f'  translate([{number * OPENSCAD_SPACING}, 0])'
                    f' import(file="{dxf}", layer="FALL{k}_PROFIL", $fn=720);\n')
        f.write("}\n")
    done = subprocess.run([openscad, "-o", stl, scad], capture_output=True, text=True,
                          timeout=600, env=dict(os.environ, HOME=work))
    if done.returncode != 0 or "WARNING" in done.stderr or "ERROR" in done.stderr:
        fail(f"OpenSCAD status {done.returncode}:\n{done.stderr[-3000:]}")
    expected = sum(enclosed_area(arcs) for _, _, _, arcs in profiles) * HEIGHT
    volume = stl_volume(stl)
    if not math.isclose(volume, expected, rel_tol=1e-3):
        fail(f"OpenSCAD's solids hold {volume}, the profiles {expected}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calc", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--client", required=True, choices=["freecad", "openscad"])
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    profiles = make_profiles(args.calc, args.work)
    if args.client == "freecad":
        check_with_freecad(profiles, args.program, args.work)
    else:
        check_with_openscad(profiles, args.program, args.work)
    print(f"ok: {len(profiles)} profiles")


if __name__ == "__main__":
    main()
