# Run by freecadcmd: imports every SVG drawing of the job with FreeCAD's SVG
# import and counts the shapes and edges it made, or the error that stopped it.
import json
import os

import FreeCAD
import importSVG

with open(os.environ["KONTUR_READER_JOB"], encoding="utf-8") as f:
    job = json.load(f)
found = {}
for number, path in enumerate(job["files"]):
    doc = FreeCAD.newDocument(f"svg{number}")
    entry = {"objects": 0, "edges": 0}
    try:
        importSVG.insert(path, doc.Name)
        for obj in doc.Objects:
            if hasattr(obj, "Shape"):
                entry["objects"] += 1
                entry["edges"] += len(obj.Shape.Edges)
    except Exception as error:  # the import stops at the first element it refuses
        entry["error"] = repr(error)
    found[path] = entry
    FreeCAD.closeDocument(doc.Name)
with open(job["out"], "w", encoding="utf-8") as f:
    json.dump(found, f)
