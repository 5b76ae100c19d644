// Just enough PNG for the browser test: reads the replay tool's 8-bit
// indexed shots into RGBA, and writes RGBA pictures for a failed comparison.
'use strict';

const zlib = require('zlib');

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the per-row filters of an image with bpp bytes per pixel.
function unfilter(raw, width, height, bpp = 1) {
  const rowBytes = width * bpp;
  const out = Buffer.alloc(rowBytes * height);
  const stride = rowBytes + 1;
  if (raw.length < stride * height) throw new Error('PNG data too short');
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * stride];
    for (let x = 0; x < rowBytes; ++x) {
      const value = raw[y * stride + 1 + x];
      const left = x >= bpp ? out[y * rowBytes + x - bpp] : 0;
      const up = y > 0 ? out[(y - 1) * rowBytes + x] : 0;
      const upLeft = x >= bpp && y > 0 ? out[(y - 1) * rowBytes + x - bpp] : 0;
      let predicted;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = left; break;
        case 2: predicted = up; break;
        case 3: predicted = (left + up) >> 1; break;
        case 4: predicted = paeth(left, up, upLeft); break;
        default: throw new Error(`unknown PNG filter ${filter}`);
      }
      out[y * rowBytes + x] = (value + predicted) & 0xff;
    }
  }
  return out;
}

// { width, height, indices, palette: [[r, g, b], ...], rgba } of an 8-bit indexed PNG;
// { width, height, rgba } of an 8-bit RGB or RGBA one.
function readPng(buffer) {
  if (!buffer.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG file');
  let offset = 8;
  let header = null;
  let palette = [];
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    offset += 12 + length;
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
                 colour: body[9], interlace: body[12] };
    } else if (type === 'PLTE') {
      palette = [];
      for (let i = 0; i + 2 < body.length; i += 3) palette.push([body[i], body[i + 1], body[i + 2]]);
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
  }
  const raw = header && zlib.inflateSync(Buffer.concat(data));
  if (header && header.depth === 8 && header.interlace === 0 &&
      (header.colour === 2 || header.colour === 6)) {
    // Truecolour, as browsers write: RGB or RGBA.
    const bpp = header.colour === 2 ? 3 : 4;
    const pixels = unfilter(raw, header.width, header.height, bpp);
    const rgba = Buffer.alloc(header.width * header.height * 4, 255);
    for (let i = 0; i < header.width * header.height; ++i)
      pixels.copy(rgba, i * 4, i * bpp, i * bpp + bpp);
    return { width: header.width, height: header.height, rgba };
  }
  if (!header || header.depth !== 8 || header.colour !== 3 || header.interlace !== 0)
    throw new Error('expected an 8-bit indexed or truecolour PNG without interlace');
  const indices = unfilter(raw, header.width, header.height);
  const rgba = Buffer.alloc(header.width * header.height * 4);
  indices.forEach((index, i) => {
    const colour = palette[index];
    if (!colour) throw new Error(`pixel index ${index} beyond the palette`);
    rgba[i * 4] = colour[0];
    rgba[i * 4 + 1] = colour[1];
    rgba[i * 4 + 2] = colour[2];
    rgba[i * 4 + 3] = 255;
  });
  return { width: header.width, height: header.height, indices, palette, rgba };
}

function chunk(type, body) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(body.length);
  const typed = Buffer.concat([Buffer.from(type, 'latin1'), body]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}

// An RGBA picture as a PNG file's bytes.
function writeRgbaPng(rgba, width, height) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y)
    Buffer.from(rgba.buffer, rgba.byteOffset + y * width * 4, width * 4)
      .copy(raw, y * (width * 4 + 1) + 1);
  return Buffer.concat([SIGNATURE, chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw)),
                        chunk('IEND', Buffer.alloc(0))]);
}

module.exports = { readPng, writeRgbaPng };
