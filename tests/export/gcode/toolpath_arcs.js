// Reads G-code programs with an independent interpreter and prints, as one
// JSON object keyed by file name, every move it makes in the XY plane: for an
// arc its start, end, absolute centre and direction, for a straight move its
// start and end and whether it is a rapid move.
'use strict';

const fs = require('fs');
const Toolpath = require('gcode-toolpath');

function point(v) {
    return [v.x, v.y, v.z];
}

function moves_of(text) {
    const moves = [];
    const toolpath = new Toolpath({
        addLine: (modal, from, to) => {
            moves.push({kind: modal.motion === 'G0' ? 'rapid' : 'line', start: point(from),
                        end: point(to)});
        },
        addArcCurve: (modal, from, to, centre) => {
            if (modal.plane !== 'G17')
                throw new Error('arc outside the XY plane');
            moves.push({kind: 'arc', start: point(from), end: point(to), centre: point(centre),
                        ccw: modal.motion === 'G3'});
        },
    });
    toolpath.loadFromStringSync(text);
    return moves;
}

const result = {};
for (const file of process.argv.slice(2))
    result[file] = moves_of(fs.readFileSync(file, 'utf8'));
process.stdout.write(JSON.stringify(result) + '\n');
