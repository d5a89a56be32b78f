// Reads PNG files and writes a Windows icon whose images are stored as PNG, largest last.
// Usage: node packaging/ico.mjs <out.ico> <image.png>...
import { readFileSync, writeFileSync } from 'node:fs';
import { Buffer } from 'node:buffer';
import process from 'node:process';
import { inflateSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const RGBA = 6;

/** The header of a PNG: { width, height, depth, colour } (colour type 6 is RGBA). */
export function pngHeader(bytes) {
  if (bytes.length < 33 || !bytes.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG');
  if (bytes.toString('latin1', 12, 16) !== 'IHDR') throw new Error('PNG without IHDR first');
  return {
    width: bytes.readUInt32BE(16),
    height: bytes.readUInt32BE(20),
    depth: bytes[24],
    colour: bytes[25],
    interlace: bytes[28],
  };
}

/** Decodes an 8-bit RGBA, non-interlaced PNG into { width, height, pixels } (RGBA rows). */
export function decodePng(bytes) {
  const header = pngHeader(bytes);
  if (header.depth !== 8 || header.colour !== RGBA || header.interlace !== 0) {
    throw new Error('only 8-bit RGBA non-interlaced PNG is decoded');
  }
  const parts = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    if (type === 'IDAT') parts.push(bytes.subarray(at + 8, at + 8 + length));
    if (type === 'IEND') break;
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(parts));
  const { width, height } = header;
  const stride = width * 4;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; x++) {
      const a = x >= 4 ? out[x - 4] : 0;
      const b = up[x];
      const c = x >= 4 ? up[x - 4] : 0;
      let predictor = 0;
      if (filter === 1) predictor = a;
      else if (filter === 2) predictor = b;
      else if (filter === 3) predictor = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`unknown PNG filter ${filter}`);
      out[x] = (line[x] + predictor) & 0xff;
    }
  }
  return { width, height, pixels };
}

/** An icon file holding each PNG as it is: 32-bit RGBA images from 1 to 256 px square. */
export function buildIco(pngs) {
  const entries = pngs.map((bytes) => {
    const h = pngHeader(bytes);
    if (h.width !== h.height || h.width < 1 || h.width > 256) throw new Error(`icon size ${h.width}x${h.height}`);
    if (h.depth !== 8 || h.colour !== RGBA) throw new Error('icon images must be 32-bit RGBA');
    return { size: h.width, bytes };
  });
  entries.sort((a, b) => a.size - b.size);
  const head = Buffer.alloc(6 + 16 * entries.length);
  head.writeUInt16LE(0, 0);
  head.writeUInt16LE(1, 2); // an icon, not a cursor
  head.writeUInt16LE(entries.length, 4);
  let offset = head.length;
  entries.forEach((entry, i) => {
    const at = 6 + 16 * i;
    head[at] = entry.size & 0xff; // 256 is written as 0
    head[at + 1] = entry.size & 0xff;
    head[at + 2] = 0; // no palette
    head[at + 3] = 0;
    head.writeUInt16LE(1, at + 4); // planes
    head.writeUInt16LE(32, at + 6); // bits per pixel
    head.writeUInt32LE(entry.bytes.length, at + 8);
    head.writeUInt32LE(offset, at + 12);
    offset += entry.bytes.length;
  });
  return Buffer.concat([head, ...entries.map((e) => e.bytes)]);
}

/** The images of an icon file: [{ width, height, planes, bits, bytes }]. */
export function readIco(bytes) {
  if (bytes.readUInt16LE(0) !== 0 || bytes.readUInt16LE(2) !== 1) throw new Error('not an icon file');
  const count = bytes.readUInt16LE(4);
  const images = [];
  for (let i = 0; i < count; i++) {
    const at = 6 + 16 * i;
    const size = bytes.readUInt32LE(at + 8);
    const offset = bytes.readUInt32LE(at + 12);
    if (offset + size > bytes.length) throw new Error(`icon image ${i} runs past the end`);
    images.push({
      width: bytes[at] || 256,
      height: bytes[at + 1] || 256,
      planes: bytes.readUInt16LE(at + 4),
      bits: bytes.readUInt16LE(at + 6),
      bytes: bytes.subarray(offset, offset + size),
    });
  }
  return images;
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const [out, ...inputs] = process.argv.slice(2);
  if (!out || inputs.length === 0) {
    process.stderr.write('usage: node packaging/ico.mjs <out.ico> <image.png>...\n');
    process.exit(2);
  }
  writeFileSync(out, buildIco(inputs.map((file) => readFileSync(file))));
}
