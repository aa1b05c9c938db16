// Compares two photographs of a dialog in the bands round its box where the
// shadow falls; prints one PASS or FAIL line a band and exits 1 on a failure.
// Usage: node shadow_bands.mjs PICTURE.png ENGINE.png LEFT TOP RIGHT BOTTOM
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

// The shadow's reach round the box: the sides, above and below (scripts/draw-dialog-shadow.mjs).
const REACH = { side: 75, above: 57, below: 93 };
// The engine's blur and the picture's differ by one to three steps of 255 in a pixel;
// a shadow moved, coloured or blurred otherwise differs by more.
const MOST = 4;

function decodePng(file) {
  const bytes = readFileSync(file);
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('ascii', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8) throw new Error(file + ': not 8 bits a channel');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(file + ': not RGB or RGBA');
    }
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? px[y * stride + x - channels] : 0;
      const up = y ? px[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y ? px[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += left;
      else if (filter === 2) v += up;
      else if (filter === 3) v += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        v += a <= b && a <= c ? left : b <= c ? up : corner;
      }
      px[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, px };
}

const [pictureFile, engineFile, ...box] = process.argv.slice(2);
const [left, top, right, bottom] = box.map(Number);
const picture = decodePng(pictureFile);
const engine = decodePng(engineFile);
const { width, height } = engine;
const clampX = (x) => Math.min(Math.max(x, 0), width);
const clampY = (y) => Math.min(Math.max(y, 0), height);
const bands = [
  ['left', clampX(left - REACH.side), top, left, bottom],
  ['right', right, top, clampX(right + REACH.side), bottom],
  ['above', left, clampY(top - REACH.above), right, top],
  ['below', clampX(left - REACH.side), bottom, clampX(right + REACH.side), clampY(bottom + REACH.below)],
];
let failed = false;
for (const [name, x0, y0, x1, y1] of bands) {
  let most = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      for (let c = 0; c < 3; c++) {
        const a = picture.px[(y * width + x) * picture.channels + c];
        const b = engine.px[(y * width + x) * engine.channels + c];
        most = Math.max(most, Math.abs(a - b));
      }
    }
  }
  if (x1 <= x0 || y1 <= y0) console.log(`PASS ${name}: outside the window`);
  else if (most <= MOST) console.log(`PASS ${name}: the shadow as the engine draws it (at most ${most} steps apart)`);
  else {
    failed = true;
    console.log(`FAIL ${name}: ${most} steps from the engine's shadow`);
  }
}
process.exit(failed ? 1 : 0);
