# Run by freecadcmd: imports every drawing of the job with its layers kept
# apart, joins the edges of its profile layer (FALLk_PROFIL) into a wire and
# makes a face and a solid of it.
import json
import os

import FreeCAD
import Import
import Part

FreeCAD.ParamGet("User parameter:BaseApp/Preferences/Mod/Draft").SetBool("groupLayers", True)
with open(os.environ["KONTUR_READER_JOB"], encoding="utf-8") as f:
    job = json.load(f)
found = {}
height = float(os.environ["KONTUR_PROFILE_HEIGHT"])
for number, path in enumerate(job["files"]):
    doc = FreeCAD.newDocument(f"drawing{number}")
    Import.readDXF(path, doc.Name)
    entry = {}
    for obj in doc.Objects:
        if hasattr(obj, "Shape") and obj.Label.endswith("_PROFIL"):
            edges = obj.Shape.Edges
            entry["edges"] = len(edges)
            try:
                wire = Part.Wire(Part.__sortEdges__(edges))
                entry["closed"] = wire.isClosed()
                face = Part.Face(wire)
                entry["area"] = face.Area
                entry["volume"] = face.extrude(FreeCAD.Vector(0, 0, height)).Volume
            except Exception as error:  # no wire, or no face of it
                entry["error"] = str(error)
    found[path] = entry
    FreeCAD.closeDocument(doc.Name)
with open(job["out"], "w", encoding="utf-8") as f:
    json.dump(found, f)
