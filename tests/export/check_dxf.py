#!/usr/bin/env python3
"""kontur-calc's DXF drawings read by a real CAD library (ezdxf) and, with
--librecad, drawn by a real CAD program into a PDF whose page is not blank."""
import argparse
import json
import math
import os
import subprocess
import sys

# X1 Y1 R1 X2 Y2 R2 R3, then options: the example in both display modes,
# negative radii, sectors of 0 and 360 degrees (a closed circle), far apart.
CASES = [
    ("example", ["0", "0", "2", "10", "0", "2", "8"]),
    ("other mode", ["--mode", "1", "0", "0", "2", "10", "0", "2", "8"]),
    ("negative radii", ["-5", "3", "-2", "10", "0", "-2", "8"]),
    ("whole and empty sectors", ["--sectors", "360", "0", "0", "0", "2", "10", "0", "2", "8"]),
    ("range limits", ["999.999", "-999.999", "999.999", "-999.999", "999.999", "999.999",
                      "999.999"]),
    ("wide sectors", ["--sectors", "270", "200", "1.5", "-2", "3", "12", "4", "1", "6.5"]),
]


def fail(message):
    print("FAILED", message)
    sys.exit(1)


def run_calc(calc, arguments):
    done = subprocess.run([calc] + arguments, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        fail(f"kontur-calc {' '.join(arguments)}: status {done.returncode}: {done.stderr}")
    return done.stdout


def close(p, q, scale):
    return math.dist(p, q) <= 1e-4 * max(1.0, scale)


def arc_ends(arc):
    return [tuple(arc.start_point)[:2], tuple(arc.end_point)[:2]]


def check_on_circle(entity, centre, radius, what):
    if not close(tuple(entity.dxf.center)[:2], centre, radius) or \
            not math.isclose(entity.dxf.radius, abs(radius), rel_tol=1e-6, abs_tol=1e-6):
        fail(f"{what}: centre {tuple(entity.dxf.center)} radius {entity.dxf.radius}, "
             f"expected {centre} and {abs(radius)}")


def has_end_at(entity, point, scale):
    if entity.dxftype() == "CIRCLE":  # a closed sector passes every point of its circle
        return close((math.dist(tuple(entity.dxf.center)[:2], point), 0),
                     (entity.dxf.radius, 0), scale)
    return any(close(end, point, scale) for end in arc_ends(entity))


def span(arc):
    return (arc.dxf.end_angle - arc.dxf.start_angle) % 360


def midpoint(arc):
    middle = math.radians(arc.dxf.start_angle + span(arc) / 2)
    centre = tuple(arc.dxf.center)
    return (centre[0] + arc.dxf.radius * math.cos(middle),
            centre[1] + arc.dxf.radius * math.sin(middle))


def check_drawing(ezdxf, path, report, what, sectors):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    if auditor.has_errors:
        fail(f"{what}: audit: {[str(e) for e in auditor.errors]}")
    given = report["input"]
    m1, m2 = (given["x1"], given["y1"]), (given["x2"], given["y2"])
    r1, r2, r3 = given["r1"], given["r2"], given["r3"]
    scale = max(abs(v) for v in (*m1, *m2, r1, r2, r3))
    msp = doc.modelspace()
    on_layer = lambda name: [e for e in msp if e.dxf.layer == name]
    if sorted(tuple(e.dxf.location)[:2] for e in on_layer("GEGEBEN")) != sorted([m1, m2]):
        fail(f"{what}: GEGEBEN does not hold M1 and M2")
    solved = 0
    for one_case in report["cases"]:
        for solution in one_case["solutions"]:
            solved += 1
            layer = f"FALL{one_case['case']}_LOESUNG{solution['solution']}"
            name = f"{what}, {layer}"
            for suffix in ("", "_HILFSLINIEN", "_PUNKTE"):
                if not doc.layers.has_entry(layer + suffix):
                    fail(f"{name}: no layer {layer + suffix}")
            contour = on_layer(layer)
            if [e.dxftype() in ("ARC", "CIRCLE") for e in contour] != [True] * 3:
                fail(f"{name}: {[e.dxftype() for e in contour]} instead of three arcs")
            circle_1, third, circle_2 = contour
            centre = tuple(solution["centre"])
            t1, t2 = tuple(solution["touch1"]), tuple(solution["touch2"])
            check_on_circle(circle_1, m1, r1, name + " circle 1")
            check_on_circle(third, centre, r3, name + " third circle")
            check_on_circle(circle_2, m2, r2, name + " circle 2")
            if third.dxftype() != "ARC" or not (
                    has_end_at(third, t1, scale) and has_end_at(third, t2, scale)):
                fail(f"{name}: the third circle's arc {arc_ends(third)} does not end at {t1}, {t2}")
            if not has_end_at(circle_1, t1, scale) or not has_end_at(circle_2, t2, scale):
                fail(f"{name}: the sectors do not meet the third arc at {t1} and {t2}")
            for arc, sector in ((circle_1, sectors[0]), (circle_2, sectors[1])):
                if arc.dxftype() == "ARC" and 0 < sector < 360 and \
                        not math.isclose(span(arc), sector, abs_tol=1e-3):
                    fail(f"{name}: a sector arc spans {span(arc)} degrees, not {sector}")
            lines = on_layer(layer + "_HILFSLINIEN")
            if len(lines) != 6 or any(e.dxftype() != "LINE" for e in lines):
                fail(f"{name}: {len(lines)} auxiliary lines")
            points = on_layer(layer + "_PUNKTE")
            locations = sorted(tuple(e.dxf.location)[:2] for e in points if e.dxftype() == "POINT")
            if locations != sorted([centre, t1, t2]):
                fail(f"{name}: points {locations}")
            labels = sorted(e.dxf.text for e in points if e.dxftype() == "TEXT")
            if len(labels) != 5 or "M1" not in labels or "M2" not in labels:
                fail(f"{name}: labels {labels}")
    return solved


# The third circle's arc of the example's first solution: in display mode 0 the
# view draws the arc that faces the given circles, through (5, 0.66); in mode 1
# the other one, through (5, 16.66).
THIRD_ARC_MIDDLES = {"example": (5, 8.660254 - 8), "other mode": (5, 8.660254 + 8)}


def check_third_arc_side(ezdxf, path, what):
    if what not in THIRD_ARC_MIDDLES:
        return
    msp = ezdxf.readfile(path).modelspace()
    third = [e for e in msp if e.dxf.layer == "FALL1_LOESUNG1"][1]
    if not close(midpoint(third), THIRD_ARC_MIDDLES[what], 1):
        fail(f"{what}: the third arc runs through {midpoint(third)}, "
             f"not {THIRD_ARC_MIDDLES[what]}")


def page_is_blank(pgm_file):
    with open(pgm_file, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    if parts[0] != b"P5":
        fail(f"{pgm_file}: not a grey map")
    pixels = parts[4]
    dark = sum(1 for value in pixels if value < 128)
    return dark < 50


def check_librecad(librecad, pdftoppm, dxf_file, work):
    pdf = os.path.join(work, "out.pdf")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run([librecad, "dxf2pdf", "-a", "-o", pdf, dxf_file], env=env, cwd=work,
                   capture_output=True, timeout=120)
    # Some releases take -o as a switch and name the PDF after the drawing.
    beside = os.path.splitext(dxf_file)[0] + ".pdf"
    made = pdf if os.path.exists(pdf) else beside
    if not os.path.exists(made):
        fail("librecad wrote no PDF")
    subprocess.run([pdftoppm, "-r", "30", "-gray", "-singlefile", made,
                    os.path.join(work, "page")], check=True, timeout=60)
    if page_is_blank(os.path.join(work, "page.pgm")):
        fail("the PDF's page is blank")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calc", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--librecad")
    parser.add_argument("--pdftoppm")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    if args.librecad:
        dxf_file = os.path.join(args.work, "example.dxf")
        run_calc(args.calc, ["--dxf", dxf_file] + CASES[0][1])
        check_librecad(args.librecad, args.pdftoppm, dxf_file, args.work)
        print("ok")
        return
    import ezdxf
    for what, arguments in CASES:
        dxf_file = os.path.join(args.work, "drawing.dxf")
        report = json.loads(run_calc(args.calc, ["--format", "json", "--dxf", dxf_file] + arguments))
        sectors = (report["input"]["sector_angle_1"], report["input"]["sector_angle_2"])
        if check_drawing(ezdxf, dxf_file, report, what, sectors) == 0:
            fail(f"{what}: no solution to check")
        check_third_arc_side(ezdxf, dxf_file, what)
    print("ok")


if __name__ == "__main__":
    main()
