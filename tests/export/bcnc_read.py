# Reads every drawing of the job with bCNC's own DXF import, without its
# window, and lists the paths it makes: one block per path, named by layer.
import json
import os
import sys

BCNC = os.environ.get("KONTUR_BCNC_DIR", "/usr/share/bcnc/bCNC")
sys.path[:0] = [os.path.join(BCNC, "lib"), BCNC]

import CNC  # noqa: E402

with open(os.environ["KONTUR_READER_JOB"], encoding="utf-8") as f:
    job = json.load(f)
found = {}
for path in job["files"]:
    gcode = CNC.GCode()
    if not gcode.importDXF(path):
        found[path] = None
        continue
    paths = []
    for block in gcode.blocks:
        moves = [line.split()[0].lower() for line in block if line and line[0] in "gG"]
        paths.append({"layer": block.name(),
                      "arcs": sum(move in ("g2", "g3") for move in moves),
                      "lines": sum(move == "g1" for move in moves)})
    found[path] = paths
with open(job["out"], "w", encoding="utf-8") as f:
    json.dump(found, f)
