#!/usr/bin/env python3
"""kontur-calc's SVG drawings to scale, read by real programs, each started once
for the whole table of inputs: Inkscape (the size of every contour and of the
page), rsvg-convert (the page, through a PDF of all drawings) and Chromium (the
page as it lays it out, the names not mirrored) and FreeCAD (its SVG import
takes every path and line). Every program must find millimetres: the numbers
of the JSON contour, one user unit to the millimetre. Every stroke and text
fill stands out from a white page by 3:1."""
import argparse
import math
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cam_inputs  # noqa: E402
from check_dxf import HERE, fail, run_reader  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"
INKSCAPE = "{http://www.inkscape.org/namespaces/inkscape}"
PX_PER_MM = 96 / 25.4
PT_PER_MM = 72 / 25.4
# kontur-calc's colours 15 and 12 as they show on white paper.
CONTOUR_COLOUR, AUX_LINE_COLOUR = "#000000", "#ff5555"


class Drawing:
    """One row's SVG and what the JSON report says it must show."""

    def __init__(self, what, path, report):
        self.what, self.path, self.report = what, path, report
        self.root = ET.parse(path).getroot()
        self.width = mm_of(self.root.get("width"), what)
        self.height = mm_of(self.root.get("height"), what)
        self.solutions = [(c, s) for c in report["cases"] for s in c["solutions"]]

    def layer_id(self, one_case, solution):
        return f"fall{one_case['case']}-loesung{solution['solution']}"


def mm_of(length, what):
    match = re.fullmatch(r"([0-9.]+)mm", length or "")
    if not match:
        fail(f"{what}: size {length!r} is not in millimetres")
    return float(match.group(1))


def near(a, b, scale, what):
    if not math.isclose(a, b, rel_tol=1e-5, abs_tol=1e-6 * max(1, scale)):
        fail(f"{what}: {a} instead of {b}")


def contrast_to_white(colour):
    """WCAG's contrast of an sRGB colour "#rrggbb" against white."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(int(colour[i:i + 2], 16)) for i in (1, 3, 5))
    return 1.05 / (0.2126 * red + 0.7152 * green + 0.0722 * blue + 0.05)


def check_paper_colours(d):
    """Every stroke and every text fill shows on a white page: at least 3:1."""
    for element in d.root.iter():
        for attribute in ("stroke", "fill"):
            colour = element.get(attribute)
            if colour and colour != "none" and contrast_to_white(colour) < 3:
                fail(f"{d.what}: {attribute} {colour} of {element.get('id') or element.tag} "
                     f"has {contrast_to_white(colour):.2f}:1 against white")


def check_file(d):
    """The file itself: millimetres, y upwards, one layer per solution drawn from its contour."""
    check_paper_colours(d)
    view_box = [float(v) for v in d.root.get("viewBox").split()]
    if not math.isclose(view_box[2], d.width) or not math.isclose(view_box[3], d.height):
        fail(f"{d.what}: viewBox {view_box} against {d.width} x {d.height} mm")
    if any(True for _ in d.root.iter(SVG + "rect")):
        fail(f"{d.what}: a background in the drawing")
    layers = [g for g in d.root.findall(SVG + "g") if g.get(INKSCAPE + "groupmode") == "layer"]
    if len(layers) != len(d.solutions):
        fail(f"{d.what}: {len(layers)} layers for {len(d.solutions)} solutions")
    scale = max(abs(v) for v in d.report["input"].values())
    for layer, (one_case, solution) in zip(layers, d.solutions):
        name = f"{d.what}, {d.layer_id(one_case, solution)}"
        label = f"{one_case['name']} \u2013 L\u00f6sung {solution['solution']}"
        if layer.get("id") != d.layer_id(one_case, solution) or \
                layer.get(INKSCAPE + "label") != label:
            fail(f"{name}: layer {layer.get('id')} labelled {layer.get(INKSCAPE + 'label')!r}")
        if layer.get("transform") != "scale(1,-1)":
            fail(f"{name}: the layer is not turned y upwards: {layer.get('transform')}")
        groups = {g.get("id"): g for g in layer.findall(SVG + "g")}
        contour = groups[layer.get("id") + "-kontur"]
        if contour.get("stroke") != CONTOUR_COLOUR or float(contour.get("stroke-width")) > 0.1 \
                or contour.get("fill") != "none":
            fail(f"{name}: contour stroke {contour.attrib}")
        check_path(contour.find(SVG + "path").get("d"), solution["contour"]["arcs"], scale, name)
        lines = groups[layer.get("id") + "-hilfslinien"]
        if lines.get("stroke") != AUX_LINE_COLOUR:
            fail(f"{name}: auxiliary lines in {lines.get('stroke')}")
        drawn = [((float(e.get("x1")), float(e.get("y1"))), (float(e.get("x2")), float(e.get("y2"))))
                 for e in lines.findall(SVG + "line")]
        wanted = [(tuple(line["from"]), tuple(line["to"])) for line in solution["contour"]["lines"]]
        if len(drawn) != len(wanted) or any(
                math.dist(p, q) > 1e-5 * max(1, scale)
                for pair, want in zip(drawn, wanted) for p, q in zip(pair, want)):
            fail(f"{name}: auxiliary lines {drawn} instead of {wanted}")


def check_path(d_text, arcs, scale, name):
    tokens = d_text.replace(",", " ").split()
    if tokens[0] != "M" or tokens.count("M") != 1:
        fail(f"{name}: the contour is not one path: {d_text}")
    start = (float(tokens[1]), float(tokens[2]))
    steps = [tokens[i:i + 8] for i in range(3, len(tokens), 8)]
    if len(steps) != len(arcs) or math.dist(start, arcs[0]["start"]) > 1e-5 * max(1, scale):
        fail(f"{name}: path {d_text} against arcs {arcs}")
    for step, arc in zip(steps, arcs):
        if step[0] != "A":
            fail(f"{name}: {step[0]} in the contour path")
        radius, large, sweep = float(step[1]), step[4] == "1", step[5] == "1"
        end = (float(step[6]), float(step[7]))
        span = (arc["end_angle"] - arc["start_angle"]) % 360 if arc["ccw"] else \
            (arc["start_angle"] - arc["end_angle"]) % 360
        near(radius, arc["radius"], scale, f"{name}: radius")
        # Half a turn is drawn alike with either flag.
        half_turn = math.isclose(span, 180, abs_tol=1e-6)
        if math.dist(end, arc["end"]) > 1e-5 * max(1, scale) or sweep != arc["ccw"] or \
                (large != ((span or 360) > 180) and not half_turn):
            fail(f"{name}: arc {step} against {arc}")


def check_inkscape(inkscape, drawings, work):
    """Inkscape's bounding boxes of every drawing's objects (in px at 96 per inch)
    and its PDF of every page, in one run."""
    # A home of its own, as for the other programs: Inkscape writes its
    # preferences there, which another build's run at the same time would share.
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    done = subprocess.run([inkscape, "--query-all", "--export-type=pdf"] +
                          [d.path for d in drawings], capture_output=True, text=True, timeout=300,
                          env=dict(os.environ, HOME=home))
    if done.returncode != 0:
        fail(f"inkscape --query-all --export-type=pdf: {done.stderr}")
    sizes = {}  # per file, in order: id -> (width, height)
    files = iter(drawings)
    current = None
    for line in done.stdout.splitlines():
        fields = line.split(",")
        if len(fields) != 5:
            continue
        if fields[0] == "kontur":
            current = next(files).path
            sizes[current] = {}
        sizes[current][fields[0]] = (float(fields[3]), float(fields[4]))
    for d in drawings:
        scale = max(abs(v) for v in d.report["input"].values())
        for one_case, solution in d.solutions:
            # Straight lines, which Inkscape measures exactly (its curves are
            # approximations of the arcs); its box holds the round line caps.
            key = d.layer_id(one_case, solution) + "-hilfslinien"
            if key not in sizes.get(d.path, {}):
                fail(f"{d.what}: Inkscape found no {key}")
            width, height = (v / PX_PER_MM for v in sizes[d.path][key])
            stroke = float(d.root.find(f".//{SVG}g[@id='{key}']").get("stroke-width"))
            ends = [p for line in solution["contour"]["lines"] for p in (line["from"], line["to"])]
            want = (max(p[0] for p in ends) - min(p[0] for p in ends) + stroke,
                    max(p[1] for p in ends) - min(p[1] for p in ends) + stroke)
            for got, expected, axis in ((width, want[0], "width"), (height, want[1], "height")):
                if not math.isclose(got, expected, rel_tol=2e-5, abs_tol=1e-3):
                    fail(f"{d.what}, {key}: Inkscape's {axis} {got} mm, not {expected} mm")
    for d in drawings:
        check_pdf_pages(os.path.splitext(d.path)[0] + ".pdf", [d], "Inkscape")


def check_pdf_pages(pdf, drawings, who):
    done = subprocess.run(["pdfinfo", "-f", "1", "-l", str(len(drawings)), pdf],
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        fail(f"pdfinfo {pdf}: {done.stderr}")
    pages = re.findall(r"^Page\s+\d+ size:\s+([0-9.]+) x ([0-9.]+) pts", done.stdout, re.M)
    if len(pages) != len(drawings):
        fail(f"{who}: {len(pages)} pages in {pdf} for {len(drawings)} drawings")
    for (width, height), d in zip(pages, drawings):
        for got, mm, axis in ((float(width), d.width, "width"), (float(height), d.height, "height")):
            if not math.isclose(got, mm * PT_PER_MM, rel_tol=1e-4, abs_tol=0.02):
                fail(f"{d.what}: {who}'s page {axis} is {got / PT_PER_MM} mm, not {mm} mm")


def check_rsvg(rsvg_convert, drawings, work):
    pdf = os.path.join(work, "all.pdf")
    done = subprocess.run([rsvg_convert, "-f", "pdf", "-o", pdf] + [d.path for d in drawings],
                          capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        fail(f"rsvg-convert: {done.stderr}")
    check_pdf_pages(pdf, drawings, "rsvg-convert")


CHROMIUM_PAGE = """<!DOCTYPE html><html><body><pre id="out"></pre>
{objects}
<script>
window.addEventListener('load', () => {{
  const rows = [];
  for (const o of document.querySelectorAll('object')) {{
    const d = o.contentDocument;
    if (!d) {{ rows.push(o.getAttribute('data') + ' unreadable'); continue; }}
    const page = d.documentElement.getBoundingClientRect();
    const row = [o.getAttribute('data'), page.width, page.height];
    for (const text of d.querySelectorAll('text')) {{
      const m = text.getScreenCTM();
      if (m.a <= 0 || m.d <= 0 || m.b !== 0 || m.c !== 0) row.push('mirrored:' + text.textContent);
    }}
    for (const g of d.querySelectorAll('g[id$="-kontur"]')) {{
      const box = g.getBoundingClientRect(), own = g.getBBox();
      row.push(g.id + '=' + (box.width / own.width) + '/' + (box.height / own.height));
    }}
    rows.push(row.join(' '));
  }}
  document.getElementById('out').textContent = rows.join('\\n');
}});
</script></body></html>
"""


def check_chromium(chromium, drawings, work):
    """Chromium's layout of every page, in CSS pixels of 96 per inch, and its
    pixels per user unit; the names read the right way up."""
    page = os.path.join(work, "page.html")
    with open(page, "w") as f:
        f.write(CHROMIUM_PAGE.format(objects="\n".join(
            f'<object data="{os.path.basename(d.path)}" type="image/svg+xml"></object>'
            for d in drawings)))
    command = [chromium, "--headless", "--disable-gpu", "--allow-file-access-from-files",
               f"--user-data-dir={os.path.join(work, 'chromium-profile')}", "--dump-dom",
               "file://" + os.path.abspath(page)]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    done = subprocess.run(command, capture_output=True, text=True, timeout=300)
    match = re.search(r'<pre id="out">(.*?)</pre>', done.stdout, re.S)
    if done.returncode != 0 or not match:
        fail(f"chromium: status {done.returncode}: {done.stderr[-2000:]}")
    rows = match.group(1).splitlines()
    if len(rows) != len(drawings):
        fail(f"chromium reported {len(rows)} drawings: {rows}")
    for row, d in zip(rows, drawings):
        fields = row.split()
        if len(fields) < 3 or fields[1] == "unreadable":
            fail(f"{d.what}: chromium could not read {row}")
        mirrored = [f for f in fields[3:] if f.startswith("mirrored:")]
        if mirrored:
            fail(f"{d.what}: chromium draws names mirrored: {mirrored}")
        # Chromium lays the page out in whole pixels.
        for got, mm, axis in ((float(fields[1]), d.width, "width"),
                              (float(fields[2]), d.height, "height")):
            if abs(got - mm * PX_PER_MM) > 1:
                fail(f"{d.what}: chromium's page {axis} is {got} px, not {mm * PX_PER_MM}")
        for field in fields[3:]:
            key, ratios = field.split("=")
            for ratio in ratios.split("/"):
                if not math.isclose(float(ratio), PX_PER_MM, rel_tol=1 / min(d.width, d.height)
                                    / PX_PER_MM + 1e-6):
                    fail(f"{d.what}, {key}: chromium draws {ratio} px per user unit")


def check_freecad(freecad, drawings, work):
    """FreeCAD's SVG import makes one shape of each drawn element: per solution
    the contour path with its arcs and each auxiliary line, none refused."""
    found = run_reader([freecad], os.path.join(HERE, "freecad_svg_read.py"),
                       [(d.what, d.path, d.report) for d in drawings], work)
    for d in drawings:
        got = found[d.path]
        arcs = sum(len(s["contour"]["arcs"]) for _, s in d.solutions)
        lines = sum(len(s["contour"]["lines"]) for _, s in d.solutions)
        paths = sum(1 for _, s in d.solutions if s["contour"]["arcs"])
        if got.get("error") or got["objects"] != paths + lines or got["edges"] != arcs + lines:
            fail(f"{d.what}: FreeCAD imported {got} for {paths} paths of {arcs} arcs "
                 f"and {lines} lines")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calc", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--inkscape")
    parser.add_argument("--rsvg-convert")
    parser.add_argument("--chromium")
    parser.add_argument("--freecad")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    drawings = []
    for index, (what, arguments) in enumerate(cam_inputs.rows()):
        path = os.path.join(args.work, f"row{index}.svg")
        report = cam_inputs.report_with_svg(args.calc, arguments, path)
        d = Drawing(what, path, report)
        check_file(d)
        drawings.append(d)
    if not any(d.solutions for d in drawings):
        fail("no solution in the whole table")
    solved = [d for d in drawings if d.solutions]
    if args.inkscape:
        check_inkscape(args.inkscape, solved, args.work)
    if args.rsvg_convert:
        check_rsvg(args.rsvg_convert, drawings, args.work)
    if args.chromium:
        check_chromium(args.chromium, drawings, args.work)
    if args.freecad:
        check_freecad(args.freecad, drawings, args.work)
    print("ok")


if __name__ == "__main__":
    main()
