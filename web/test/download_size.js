// The download of the web page: kontur.js and the program it fetches stay
// together within their ceilings, as they are and as a server sends them
// gzipped. A browser fetches one of the two builds of the program, whichever
// it can run, so each is held to the ceilings with kontur.js. With --doc, it
// writes the sizes of every file of the page into FILE, between the lines
// <!-- web-files --> and <!-- /web-files -->.
//
//   node download_size.js --site DIR [--doc FILE]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const LOADER = 'kontur.js';
const PROGRAMS = ['kontur.wasm', 'kontur-plain.wasm'];
const CEILING_BYTES = 320000;
const GZIP_CEILING_BYTES = 120000;

const DOC_START = '<!-- web-files -->';
const DOC_END = '<!-- /web-files -->';

const figure = (n) => n.toLocaleString('en-US');

// The table of the page's files: bytes and gzipped, and what a first visit
// of a browser that runs the vector build loads.
function filesTable(site) {
  const rows = ['| file | bytes | gzipped |', '|---|---:|---:|'];
  let bytes = 0, gzipBytes = 0;
  for (const name of fs.readdirSync(site).sort()) {
    const data = fs.readFileSync(path.join(site, name));
    const gzip = zlib.gzipSync(data, { level: 9 }).length;
    rows.push(`| \`${name}\` | ${figure(data.length)} | ${figure(gzip)} |`);
    if (name !== PROGRAMS[1]) {
      bytes += data.length;
      gzipBytes += gzip;
    }
  }
  rows.push(`| what a browser loads (all but \`${PROGRAMS[1]}\`) | ${figure(bytes)} | ${figure(gzipBytes)} |`);
  return rows.join('\n');
}

function writeDoc(site, file) {
  const text = fs.readFileSync(file, 'utf8');
  const start = text.indexOf(DOC_START);
  const end = text.indexOf(DOC_END);
  if (start < 0 || end < start) {
    console.log(`${file} has no ${DOC_START} ... ${DOC_END} block`);
    return false;
  }
  fs.writeFileSync(file, text.slice(0, start + DOC_START.length) + '\n' + filesTable(site) + '\n' +
                   text.slice(end));
  console.log(`wrote the page's file sizes into ${file}`);
  return true;
}

function main(argv) {
  if ((argv.length !== 2 && argv.length !== 4) || argv[0] !== '--site' ||
      (argv.length === 4 && argv[2] !== '--doc')) {
    console.log('usage: node download_size.js --site DIR [--doc FILE]');
    return 2;
  }
  if (argv.length === 4 && !writeDoc(argv[1], argv[3])) return 1;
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
