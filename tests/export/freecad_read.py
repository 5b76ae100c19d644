# Run by freecadcmd: imports every drawing of the job with its layers kept
# apart and tries to join each layer's edges into one wire.
import json
import os

import FreeCAD
import Import
import Part

FreeCAD.ParamGet("User parameter:BaseApp/Preferences/Mod/Draft").SetBool("groupLayers", True)
with open(os.environ["KONTUR_READER_JOB"], encoding="utf-8") as f:
    job = json.load(f)
found = {}
for number, path in enumerate(job["files"]):
    doc = FreeCAD.newDocument(f"drawing{number}")
    Import.readDXF(path, doc.Name)
    layers = {}
    for obj in doc.Objects:
        if not hasattr(obj, "Shape"):
            continue
        edges = obj.Shape.Edges
        entry = {"edges": len(edges), "wire_edges": 0, "closed": False}
        try:
            wire = Part.Wire(edges)
            entry["wire_edges"] = len(wire.Edges)
            entry["closed"] = wire.isClosed()
        except Exception as error:  # the wire builder refuses edges that do not meet
            entry["error"] = str(error)
        layers[obj.Label] = entry
    found[path] = layers
    FreeCAD.closeDocument(doc.Name)
with open(job["out"], "w", encoding="utf-8") as f:
    json.dump(found, f)
