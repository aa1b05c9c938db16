#!/usr/bin/env node
// Draws the application icon as PNG files for the desktop's icon theme, one per
// size the desktop asks for, from the same shapes as the mark in the page.
// Usage: node scripts/draw-app-icon.mjs ICONS_DIR SIZE... (writes hicolor/NxN/apps/ID.png)
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';

import { APP_MARK_SHAPES } from './build-icons.mjs';

export const APP_ID = 'org.trelvik.Trelvik';
const MARK_SIZE = 64;

// Signed distance from (px, py) to a rectangle with one radius per corner
// (top left, top right, bottom right, bottom left); negative inside.
function roundedRectDistance(px, py, { x, y, w, h, r }) {
  const [tl, tr, br, bl] = r;
  const cx = x + w / 2;
  const cy = y + h / 2;
  const dx = px - cx;
  const dy = py - cy;
  const radius = dx < 0 ? (dy < 0 ? tl : bl) : dy < 0 ? tr : br;
  const qx = Math.abs(dx) - w / 2 + radius;
  const qy = Math.abs(dy) - h / 2 + radius;
  return Math.min(Math.max(qx, qy), 0) + Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) - radius;
}

const rgb = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));

// Straight-alpha RGBA pixels of the mark at `size` x `size`: each shape's
// coverage comes from its distance to the pixel's centre, one pixel soft.
export function drawMark(size) {
  const scale = size / MARK_SIZE;
  const pixels = new Float64Array(size * size * 4);
  for (const shape of APP_MARK_SHAPES) {
    const colour = rgb(shape.fill);
    for (let j = 0; j < size; j++) {
      for (let i = 0; i < size; i++) {
        const d = roundedRectDistance((i + 0.5) / scale, (j + 0.5) / scale, shape) * scale;
        const a = Math.min(1, Math.max(0, 0.5 - d));
        if (!a) continue;
        const k = (j * size + i) * 4;
        const under = pixels[k + 3];
        const out = a + under * (1 - a);
        for (let c = 0; c < 3; c++) pixels[k + c] = (colour[c] * a + pixels[k + c] * under * (1 - a)) / out;
        pixels[k + 3] = out;
      }
    }
  }
  const bytes = new Uint8Array(size * size * 4);
  for (let k = 0; k < bytes.length; k++) bytes[k] = Math.round(k % 4 === 3 ? pixels[k] * 255 : pixels[k]);
  return bytes;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// An 8-bit RGBA PNG, every row unfiltered.
export function encodePng(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let j = 0; j < size; j++) rows.set(rgba.subarray(j * size * 4, (j + 1) * size * 4), j * (size * 4 + 1) + 1);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

export const iconPath = (dir, size) => join(dir, 'hicolor', `${size}x${size}`, 'apps', `${APP_ID}.png`);

export function drawAppIcons(dir, sizes) {
  for (const size of sizes) {
    const file = iconPath(dir, size);
    mkdirSync(resolve(file, '..'), { recursive: true });
    writeFileSync(file, encodePng(size, drawMark(size)));
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, ...sizes] = process.argv.slice(2);
  if (!dir || !sizes.length || sizes.some((s) => !/^[1-9][0-9]*$/.test(s))) {
    console.error('usage: draw-app-icon.mjs ICONS_DIR SIZE...');
    process.exit(2);
  }
  drawAppIcons(resolve(dir), sizes.map(Number));
}
