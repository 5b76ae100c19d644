// The download of the web page: kontur.wasm and kontur.js together stay
// within their ceilings, as they are and as a server sends them gzipped.
//
//   node download_size.js --site DIR
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const FILES = ['kontur.wasm', 'kontur.js'];
const CEILING_BYTES = 250000;
const GZIP_CEILING_BYTES = 100000;

function main(argv) {
  if (argv.length !== 2 || argv[0] !== '--site') {
    console.log('usage: node download_size.js --site DIR');
    return 2;
  }
  let bytes = 0;
  let gzipBytes = 0;
  for (const name of FILES) {
    const data = fs.readFileSync(path.join(argv[1], name));
    const packed = zlib.gzipSync(data, { level: 9 }).length;
    console.log(`${name}: ${data.length} bytes, ${packed} gzipped`);
    bytes += data.length;
    gzipBytes += packed;
  }
  const fits = bytes <= CEILING_BYTES && gzipBytes <= GZIP_CEILING_BYTES;
  console.log(`${fits ? 'ok     ' : 'FAILED '} together ${bytes} bytes (at most ${CEILING_BYTES}), ` +
              `${gzipBytes} gzipped (at most ${GZIP_CEILING_BYTES})`);
  return fits ? 0 : 1;
}

process.exit(main(process.argv.slice(2)));
