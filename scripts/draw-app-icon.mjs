#!/usr/bin/env node
// Draws the application icon as PNG files for the desktop's icon theme, one per
// size the desktop asks for, from the same shapes as the mark in the page.
// Usage: node scripts/draw-app-icon.mjs ICONS_DIR SIZE... (writes hicolor/NxN/apps/ID.png)
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { APP_MARK_SHAPES } from './build-icons.mjs';
import { encodePng } from './png-encode.mjs';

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

export const iconPath = (dir, size) => join(dir, 'hicolor', `${size}x${size}`, 'apps', `${APP_ID}.png`);

export function drawAppIcons(dir, sizes) {
  for (const size of sizes) {
    const file = iconPath(dir, size);
    mkdirSync(resolve(file, '..'), { recursive: true });
    writeFileSync(file, encodePng(size, size, drawMark(size)));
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
