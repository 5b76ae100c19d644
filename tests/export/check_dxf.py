#!/usr/bin/env python3
"""kontur-calc's DXF drawings of every calculation in the shared table of
inputs, read back by a real CAD or CAM program, each started once for the
whole table:

  --client ezdxf      the CAD library: the file passes its audit, declares
                      millimetres, every contour's arcs lie where the JSON
                      report puts them, joined end to end, on their own layer,
                      and its drawing add-on renders the file without a font
                      warning
  --client librecad   LibreCAD prints each drawing into a PDF that is not blank
  --client freecad    FreeCAD imports each drawing by layer and joins every
                      solution's arcs into one open wire
  --client bcnc       bCNC's DXF import makes one path per solution of exactly
                      the contour's arcs, whole-turn sectors included
  --client dxf-parser the npm package dxf-parser finds every contour's arcs
                      where the JSON report puts them

With --polyline the drawings are written with --dxf-polyline: each contour is
one LWPOLYLINE, whose arcs ezdxf finds where the JSON report puts them.
"""
import argparse
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def fail(message):
    print("FAILED", message)
    sys.exit(1)


def read_inputs(path):
    """The rows of the shared table: (name, kontur-calc arguments)."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, arguments = line.partition("|")
            rows.append((name.strip(), arguments.split()))
    return rows


def make_drawings(calc, inputs, work, options=()):
    """Each row's DXF file and its JSON report, in the row's order."""
    drawings = []
    for number, (name, arguments) in enumerate(read_inputs(inputs)):
        dxf_file = os.path.join(work, f"drawing{number:02d}.dxf")
        done = subprocess.run([calc, "--format", "json", "--dxf", dxf_file, *options] + arguments,
                              capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            fail(f"{name}: kontur-calc status {done.returncode}: {done.stderr}")
        drawings.append((name, dxf_file, json.loads(done.stdout)))
    return drawings


def solutions_of(report):
    """(layer name, solution) of every solved solution of a report."""
    for one_case in report["cases"]:
        for solution in one_case["solutions"]:
            yield f"FALL{one_case['case']}_LOESUNG{solution['solution']}", solution


def scale_of(report):
    given = report["input"]
    return max([1.0] + [abs(given[k]) for k in ("x1", "y1", "r1", "x2", "y2", "r2", "r3")])


def close(p, q, tolerance):
    return math.dist(tuple(p)[:2], tuple(q)[:2]) <= tolerance


# --- ezdxf --------------------------------------------------------------------

def travel_ends(arc, expected):
    """An ARC entity's ends in the order of travel of the report's arc (DXF arcs
    run counter-clockwise)."""
    return (arc.start_point, arc.end_point) if expected["ccw"] else (arc.end_point,
                                                                     arc.start_point)


def find_arc(arcs, expected, tolerance):
    """The ARC entity on the report arc's circle with its ends, or None."""
    for arc in arcs:
        start, end = travel_ends(arc, expected)
        if close(arc.dxf.center, expected["centre"], tolerance) and \
                math.isclose(arc.dxf.radius, expected["radius"], rel_tol=1e-12) and \
                close(start, expected["start"], tolerance) and close(end, expected["end"], tolerance):
            return arc
    return None


def contour_arcs(entities, polyline, what):
    """The ARC entities of a solution's layer: the layer's arcs, or the arcs of
    its one LWPOLYLINE."""
    if not polyline:
        return entities
    if len(entities) != 1 or entities[0].dxftype() != "LWPOLYLINE" or entities[0].closed:
        fail(f"{what}: {[e.dxftype() for e in entities]} instead of one open LWPOLYLINE")
    return list(entities[0].virtual_entities())


def check_with_ezdxf(drawings, polyline):
    import ezdxf
    # The middle of the third circle's arc of the example's first solution: in
    # display mode 0 the view draws the arc that faces the given circles.
    third_arc_middles = {"example": (5, 8.660254 - 8), "other mode": (5, 8.660254 + 8)}
    for name, path, report in drawings:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        if auditor.has_errors or auditor.has_fixes:
            fail(f"{name}: audit: {[str(e) for e in auditor.errors + auditor.fixes]}")
        if doc.dxfversion != "AC1015" or doc.header.get("$INSUNITS") != 4 or \
                doc.header.get("$MEASUREMENT") != 1:
            fail(f"{name}: {doc.dxfversion}, $INSUNITS {doc.header.get('$INSUNITS')}, "
                 f"$MEASUREMENT {doc.header.get('$MEASUREMENT')}")
        msp = doc.modelspace()
        kinds = {e.dxftype() for e in msp}
        if not kinds <= {"LWPOLYLINE" if polyline else "ARC", "LINE", "TEXT"}:
            fail(f"{name}: entities {sorted(kinds)}: only arcs, lines and texts belong here")
        heights = {e.dxf.height for e in msp if e.dxftype() == "TEXT"}
        if len(heights) > 1:
            fail(f"{name}: text heights {sorted(heights)}")
        tolerance = 1e-9 * scale_of(report)
        on_layer = lambda layer: [e for e in msp if e.dxf.layer == layer]
        solved = 0
        for layer, solution in solutions_of(report):
            solved += 1
            what = f"{name}, {layer}"
            for suffix in ("", "_HILFSLINIEN", "_PUNKTE"):
                if not doc.layers.has_entry(layer + suffix):
                    fail(f"{what}: no layer {layer + suffix}")
            expected = solution["contour"]["arcs"]
            arcs = contour_arcs(on_layer(layer), polyline, what)
            if len(arcs) != len(expected) or any(e.dxftype() != "ARC" for e in arcs):
                fail(f"{what}: {[e.dxftype() for e in arcs]} for {len(expected)} arcs")
            # The file may hold them in another order; each is one of the
            # chain's, which runs from arc to arc without a gap.
            unused = list(arcs)
            previous_end = None
            for i, arc_expected in enumerate(expected):
                arc = find_arc(unused, arc_expected, tolerance)
                if arc is None:
                    fail(f"{what}: no arc in the file is arc {i} {arc_expected}")
                unused.remove(arc)
                start, end = travel_ends(arc, arc_expected)
                if previous_end is not None and not close(previous_end, start, tolerance):
                    fail(f"{what}: arc {i} starts at {start}, not at {previous_end}")
                previous_end = end
            # Six, but for the lines of a given circle of radius 0, which have no length.
            lines = on_layer(layer + "_HILFSLINIEN")
            if len(lines) != len(solution["contour"]["lines"]) or \
                    any(e.dxftype() != "LINE" or e.dxf.start == e.dxf.end for e in lines):
                fail(f"{what}: {len(lines)} auxiliary lines")
            labels = sorted(e.dxf.text for e in on_layer(layer + "_PUNKTE"))
            if len(labels) != 3:
                fail(f"{what}: labels {labels}")
            if name in third_arc_middles and layer == "FALL1_LOESUNG1":
                third = find_arc(arcs, expected[1], tolerance)
                middle = math.radians(third.dxf.start_angle +
                                      ((third.dxf.end_angle - third.dxf.start_angle) % 360) / 2)
                at = (third.dxf.center[0] + third.dxf.radius * math.cos(middle),
                      third.dxf.center[1] + third.dxf.radius * math.sin(middle))
                if not close(at, third_arc_middles[name], 1e-4):
                    fail(f"{what}: the third arc runs through {at}")
        given = sorted(e.dxf.text for e in on_layer("GEGEBEN"))
        if given != ["M1", "M2"]:
            fail(f"{name}: GEGEBEN holds {given}")
        if solved == 0:
            if [ezdxf.decode_dxf_unicode(e.dxf.text) for e in on_layer("0")] != \
                    ["Es gibt keine L\u00f6sung !"] or \
                    any(e.dxf.layer not in ("0", "GEGEBEN") for e in msp):
                fail(f"{name}: drawing without solutions holds {[e.dxf.text for e in msp]}")
            extents = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
            for e in msp:
                if not all(extents[0][i] <= e.dxf.insert[i] <= extents[1][i] for i in (0, 1)):
                    fail(f"{name}: {e.dxf.text} at {e.dxf.insert} outside {extents}")
        check_fonts_render(doc, name, os.path.splitext(path)[0] + "-ezdxf.png")


def check_fonts_render(doc, name, picture):
    """ezdxf's drawing add-on draws the file through matplotlib, which warns
    about every font family it cannot find."""
    import logging
    from ezdxf.addons.drawing import matplotlib as drawing

    class Warnings(logging.Handler):
        def __init__(self):
            super().__init__(logging.WARNING)
            self.seen = []

        def emit(self, record):
            self.seen.append(record.getMessage())

    caught = Warnings()
    for logger in ("matplotlib.font_manager", "ezdxf"):
        logging.getLogger(logger).addHandler(caught)
    try:
        drawing.qsave(doc.modelspace(), picture, dpi=20)
    finally:
        for logger in ("matplotlib.font_manager", "ezdxf"):
            logging.getLogger(logger).removeHandler(caught)
    fonts = [m for m in caught.seen if "font" in m.lower()]
    if fonts:
        fail(f"{name}: rendering warns {fonts[:3]}")


# --- LibreCAD -----------------------------------------------------------------

def page_is_blank(pgm_file):
    with open(pgm_file, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    if parts[0] != b"P5":
        fail(f"{pgm_file}: not a grey map")
    return sum(1 for value in parts[4] if value < 128) < 50


def check_with_librecad(drawings, librecad, pdftoppm, work):
    out = os.path.join(work, "pdf")
    os.makedirs(out, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=work)
    subprocess.run([librecad, "dxf2pdf", "-a", "-m", "-t", out] +
                   [path for _, path, _ in drawings],
                   env=env, cwd=work, capture_output=True, timeout=300)
    for name, path, report in drawings:
        if not any(True for _ in solutions_of(report)):
            continue
        base = os.path.splitext(os.path.basename(path))[0]
        pdf = os.path.join(out, base + ".pdf")
        if not os.path.exists(pdf):
            fail(f"{name}: LibreCAD wrote no PDF")
        page = os.path.join(work, base)
        subprocess.run([pdftoppm, "-r", "30", "-gray", "-singlefile", pdf, page], check=True,
                       timeout=60)
        if page_is_blank(page + ".pgm"):
            fail(f"{name}: the PDF's page is blank")


# --- FreeCAD and dxf2gcode: a script of theirs reads every drawing ---------------

def run_reader(command, script, drawings, work, env_extra=None):
    """Runs script once for all drawings; it writes what it found as JSON."""
    job = os.path.join(work, "job.json")
    found = os.path.join(work, "found.json")
    if os.path.exists(found):
        os.remove(found)
    with open(job, "w", encoding="utf-8") as f:
        json.dump({"files": [path for _, path, _ in drawings], "out": found}, f)
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, KONTUR_READER_JOB=job, HOME=home, QT_QPA_PLATFORM="offscreen",
               **(env_extra or {}))
    done = subprocess.run(command + [script], env=env, cwd=work, capture_output=True, text=True,
                          timeout=600)
    if not os.path.exists(found):
        fail(f"{' '.join(command)} found nothing (status {done.returncode}):\n"
             f"{done.stdout[-3000:]}\n{done.stderr[-3000:]}")
    with open(found, encoding="utf-8") as f:
        return json.load(f)


def check_with_freecad(drawings, freecad, work):
    found = run_reader([freecad], os.path.join(HERE, "freecad_read.py"), drawings, work)
    for name, path, report in drawings:
        layers = found[path]
        for layer, solution in solutions_of(report):
            arcs = len(solution["contour"]["arcs"])
            got = layers.get(layer)
            if got is None:
                fail(f"{name}: FreeCAD has no layer {layer} (only {sorted(layers)})")
            if got["edges"] != arcs or got["wire_edges"] != arcs or got["closed"]:
                fail(f"{name}, {layer}: FreeCAD made {got} of {arcs} arcs")


# --- dxf-parser (npm) ------------------------------------------------------------

def bulge_arcs(vertices, closed):
    """The arcs of a polyline's segments: (centre, radius, start, end, ccw) from
    each vertex, its bulge tan(sweep / 4) and the next vertex."""
    ends = vertices if not closed else vertices + vertices[:1]
    arcs = []
    for (x, y, bulge), (x2, y2, _) in zip(ends, ends[1:]):
        if bulge == 0:
            fail(f"a straight segment from {(x, y)} in a contour of arcs")
        dx, dy = x2 - x, y2 - y
        chord = math.hypot(dx, dy)
        across = (1 - bulge * bulge) / (4 * bulge)  # from the chord's middle, in chords
        centre = ((x + x2) / 2 - across * dy, (y + y2) / 2 + across * dx)
        radius = chord * (1 + bulge * bulge) / (4 * abs(bulge))
        arcs.append((centre, radius, (x, y), (x2, y2), bulge > 0))
    return arcs


def check_with_dxf_parser(drawings, node, script, polyline):
    package = os.path.join(os.path.dirname(os.path.abspath(script)), "node_modules", "dxf-parser")
    if not os.path.isdir(package):
        fail('dxf-parser is missing: run "npm ci" in tests/export/dxf (./kontur.sh test does)')
    done = subprocess.run([node, script] + [path for _, path, _ in drawings], capture_output=True,
                          text=True, timeout=300)
    if done.returncode != 0:
        fail(f"dxf-parser: {done.stderr}")
    found = json.loads(done.stdout)
    for name, path, report in drawings:
        tolerance = 1e-9 * scale_of(report)
        for layer, solution in solutions_of(report):
            what = f"{name}, {layer}"
            entities = [e for e in found[path] if e["layer"] == layer]
            expected = solution["contour"]["arcs"]
            if polyline:
                if len(entities) != 1 or entities[0]["kind"] != "LWPOLYLINE" or \
                        entities[0]["closed"]:
                    fail(f"{what}: {[e['kind'] for e in entities]} instead of one open LWPOLYLINE")
                arcs = bulge_arcs(entities[0]["vertices"], False)
            else:
                arcs = []
                for e in entities:
                    if e["kind"] != "ARC":
                        fail(f"{what}: a {e['kind']} among the arcs")
                    ends = [(e["centre"][0] + e["radius"] * math.cos(math.radians(a)),
                             e["centre"][1] + e["radius"] * math.sin(math.radians(a)))
                            for a in (e["start_angle"], e["end_angle"])]
                    arcs.append((e["centre"], e["radius"], ends[0], ends[1], True))
            if len(arcs) != len(expected):
                fail(f"{what}: {len(arcs)} arcs for {len(expected)}")
            for i, want in enumerate(expected):
                # A DXF arc runs counter-clockwise; a polyline's in the order of travel.
                matches = [arc for arc in arcs
                           if close(arc[0], want["centre"], tolerance) and
                           abs(arc[1] - want["radius"]) <= tolerance and
                           (arc[4] == want["ccw"] if polyline else True) and
                           close(arc[2] if arc[4] == want["ccw"] else arc[3], want["start"],
                                 tolerance) and
                           close(arc[3] if arc[4] == want["ccw"] else arc[2], want["end"],
                                 tolerance)]
                if polyline and arcs[i] not in matches:
                    fail(f"{what}: segment {i} {arcs[i]} is not arc {i} {want}")
                if not matches:
                    fail(f"{what}: no arc is arc {i} {want}")


def check_with_bcnc(drawings, bcnc_dir, work):
    found = run_reader([sys.executable], os.path.join(HERE, "bcnc_read.py"), drawings, work,
                       {"KONTUR_BCNC_DIR": bcnc_dir})
    for name, path, report in drawings:
        paths = found[path]
        if paths is None:
            fail(f"{name}: bCNC could not import the drawing")
        for layer, solution in solutions_of(report):
            arcs = len(solution["contour"]["arcs"])
            on_layer = [p for p in paths if p["layer"] == layer]
            if len(on_layer) != 1 or on_layer[0]["arcs"] != arcs or on_layer[0]["lines"]:
                fail(f"{name}, {layer}: bCNC made {on_layer} for one path of {arcs} arcs")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calc", required=True)
    parser.add_argument("--inputs", default=os.path.join(HERE, "inputs.txt"))
    parser.add_argument("--work", required=True)
    parser.add_argument("--client", required=True,
                        choices=["ezdxf", "librecad", "freecad", "bcnc", "dxf-parser"])
    parser.add_argument("--program", help="the client's program (bCNC: its source folder)")
    parser.add_argument("--pdftoppm")
    parser.add_argument("--polyline", action="store_true")
    parser.add_argument("--node", help="dxf-parser: node")
    parser.add_argument("--parser-script", default=os.path.join(HERE, "dxf", "parser_entities.js"))
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    drawings = make_drawings(args.calc, args.inputs, args.work,
                             ["--dxf-polyline"] if args.polyline else [])
    if args.client == "ezdxf":
        check_with_ezdxf(drawings, args.polyline)
    elif args.client == "librecad":
        check_with_librecad(drawings, args.program, args.pdftoppm, args.work)
    elif args.client == "dxf-parser":
        check_with_dxf_parser(drawings, args.node, args.parser_script, args.polyline)
    elif args.client == "freecad":
        check_with_freecad(drawings, args.program, args.work)
    else:
        check_with_bcnc(drawings, args.program, args.work)
    print("ok")


if __name__ == "__main__":
    main()
