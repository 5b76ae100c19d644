// Reads DXF drawings with an independent parser and prints, as one JSON
// object keyed by file name, every entity of the model space as the parser
// understands it: its kind and layer, an ARC's centre, radius and angles in
// degrees, a LWPOLYLINE's vertices with their bulges and whether it is closed.
'use strict';

const fs = require('fs');
const DxfParser = require('dxf-parser');

const DEGREES_PER_RADIAN = 180 / Math.PI;

function entity_of(e) {
    const found = {kind: e.type, layer: e.layer};
    if (e.type === 'ARC') {
        found.centre = [e.center.x, e.center.y];
        found.radius = e.radius;
        found.start_angle = e.startAngle * DEGREES_PER_RADIAN;
        found.end_angle = e.endAngle * DEGREES_PER_RADIAN;
    } else if (e.type === 'LWPOLYLINE') {
        found.vertices = e.vertices.map((v) => [v.x, v.y, v.bulge || 0]);
        found.closed = Boolean(e.shape);
    }
    return found;
}

const found = {};
for (const file of process.argv.slice(2)) {
    const drawing = new DxfParser().parseSync(fs.readFileSync(file, 'latin1'));
    found[file] = drawing.entities.map(entity_of);
}
process.stdout.write(JSON.stringify(found));
