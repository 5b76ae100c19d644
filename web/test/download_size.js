// The download of the web page: kontur.js and the program it fetches stay
// together within their ceilings, as they are and as a server sends them
// gzipped. A browser fetches one of the two builds of the program, whichever
// it can run, so each is held to the ceilings with kontur.js.
//
//   node download_size.js --site DIR
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const LOADER = 'kontur.js';
const PROGRAMS = ['kontur.wasm', 'kontur-plain.wasm'];
const CEILING_BYTES = 320000;
const GZIP_CEILING_BYTES = 110000;

function main(argv) {
  if (argv.length !== 2 || argv[0] !== '--site') {
    console.log('usage: node download_size.js --site DIR');
    return 2;
  }
  const sizes = {};
  for (const name of [LOADER, ...PROGRAMS]) {
    const data = fs.readFileSync(path.join(argv[1], name));
    sizes[name] = { bytes: data.length, gzipBytes: zlib.gzipSync(data, { level: 9 }).length };
    console.log(`${name}: ${sizes[name].bytes} bytes, ${sizes[name].gzipBytes} gzipped`);
  }
  let fits = true;
  for (const program of PROGRAMS) {
    const bytes = sizes[LOADER].bytes + sizes[program].bytes;
    const gzipBytes = sizes[LOADER].gzipBytes + sizes[program].gzipBytes;
    const fitting = bytes <= CEILING_BYTES && gzipBytes <= GZIP_CEILING_BYTES;
    console.log(`${fitting ? 'ok     ' : 'FAILED '} ${LOADER} and ${program} ${bytes} bytes ` +
                `(at most ${CEILING_BYTES}), ${gzipBytes} gzipped (at most ${GZIP_CEILING_BYTES})`);
    fits = fits && fitting;
  }
  return fits ? 0 : 1;
}

process.exit(main(process.argv.slice(2)));
