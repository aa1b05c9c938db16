#!/usr/bin/env node
// Draws the seven built-in pictures and writes them as one C++ source for the binary.
// Usage: node scripts/draw-pictures.mjs OUT.cpp
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';

import { encodeJpeg } from './jpeg-encode.mjs';

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * Math.min(1, Math.max(0, t)));
// 1 inside, 0 outside, with a one-pixel soft edge.
const inside = (distance) => Math.min(1, Math.max(0, 0.5 - distance));
const circle = (x, y, cx, cy, r) => inside(Math.hypot(x - cx, y - cy) - r);

// A repeatable pseudo-random sequence, so every build draws the same bytes.
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

function sky(y, h, top, bottom) {
  return mix(top, bottom, y / h);
}

function hillsScene(x, y, w, h) {
  let c = sky(y, h * 0.7, [92, 156, 230], [196, 226, 250]);
  c = mix(c, [255, 224, 120], circle(x, y, w * 0.78, h * 0.25, h * 0.12));
  const far = h * (0.62 - 0.08 * Math.sin((x / w) * Math.PI * 2.2 + 0.6));
  if (y > far) c = mix([110, 160, 110], [70, 130, 80], (y - far) / (h - far));
  const near = h * (0.78 - 0.1 * Math.sin((x / w) * Math.PI * 1.4 + 2));
  if (y > near) c = mix([86, 150, 70], [52, 110, 48], (y - near) / (h - near));
  return c;
}

function starsScene(x, y, w, h, stars) {
  let c = sky(y, h, [8, 10, 34], [34, 28, 70]);
  // A faint band across the sky.
  const band = Math.exp(-(((y - h * 0.5 - (x - w / 2) * 0.2) / (h * 0.18)) ** 2));
  c = mix(c, [90, 80, 130], band * 0.5);
  for (const [sx, sy, r, light] of stars) {
    const d = Math.hypot(x - sx, y - sy);
    if (d < r + 1) c = mix(c, [255, 250, 235], inside(d - r) * light);
  }
  return c;
}

function saturnScene(x, y, w, h) {
  const cx = w / 2;
  const cy = h / 2;
  const r = h * 0.3;
  let c = [6, 6, 14];
  // The ring behind the planet, then the planet, then the ring's front half.
  const ring = (px, py) => {
    const e = Math.hypot((px - cx) / (w * 0.44), (py - cy) / (h * 0.16));
    return e > 0.72 && e < 1 ? 1 - Math.abs(e - 0.86) * 4 : 0;
  };
  c = mix(c, [200, 180, 140], ring(x, y));
  const planet = circle(x, y, cx, cy, r);
  const bands = 0.5 + 0.5 * Math.sin(((y - cy) / r) * 9);
  c = mix(c, mix([220, 190, 130], [190, 150, 100], bands), planet);
  if (y > cy) c = mix(c, [210, 190, 150], ring(x, y));
  return c;
}

function marsScene(x, y, w, h) {
  const cx = w / 2;
  const cy = h / 2;
  const r = w * 0.4;
  let c = [4, 4, 10];
  const light = 1 - Math.hypot(x - cx + r * 0.4, y - cy + r * 0.4) / (r * 2.2);
  let ground = mix([90, 30, 16], [214, 96, 52], light);
  for (const [ox, oy, cr] of [[-0.3, 0.2, 0.12], [0.25, -0.1, 0.09], [0.1, 0.4, 0.07]])
    ground = mix(ground, [150, 60, 34], circle(x, y, cx + ox * r, cy + oy * r, cr * r) * 0.6);
  c = mix(c, ground, circle(x, y, cx, cy, r));
  return c;
}

function treeScene(x, y, w, h) {
  let c = sky(y, h * 0.7, [120, 180, 240], [210, 235, 250]);
  if (y > h * 0.72) c = mix([110, 180, 80], [70, 140, 50], (y - h * 0.72) / (h * 0.28));
  const trunk = Math.abs(x - w / 2) < w * 0.035 && y > h * 0.45 && y < h * 0.82;
  if (trunk) c = [110, 72, 40];
  const crown = Math.max(
    circle(x, y, w * 0.5, h * 0.36, h * 0.2),
    circle(x, y, w * 0.42, h * 0.46, h * 0.14),
    circle(x, y, w * 0.58, h * 0.46, h * 0.14),
  );
  const shade = 0.5 + 0.5 * Math.sin(x * 0.3) * Math.sin(y * 0.27);
  c = mix(c, mix([46, 120, 50], [80, 160, 70], shade), crown);
  return c;
}

function sunScene(x, y, w, h) {
  const horizon = h * 0.62;
  let c = sky(y, horizon, [250, 140, 70], [255, 214, 140]);
  c = mix(c, [255, 240, 170], circle(x, y, w / 2, horizon - h * 0.08, h * 0.2));
  if (y > horizon) {
    c = mix([230, 140, 90], [60, 70, 120], (y - horizon) / (h - horizon));
    // The sun's glitter on the water.
    const glitter = Math.abs(x - w / 2) < w * 0.12 * (1 - (y - horizon) / (h - horizon)) && Math.sin(y * 1.3) > 0.3;
    if (glitter) c = mix(c, [255, 230, 160], 0.8);
  }
  return c;
}

function boatScene(x, y, w, h) {
  const horizon = h * 0.6;
  let c = sky(y, horizon, [130, 190, 240], [220, 240, 252]);
  if (y > horizon) c = mix([60, 130, 190], [20, 70, 130], (y - horizon) / (h - horizon));
  const hullTop = h * 0.66;
  const hullBottom = h * 0.76;
  const t = (y - hullTop) / (hullBottom - hullTop);
  if (t >= 0 && t <= 1 && Math.abs(x - w / 2) < w * (0.22 - 0.06 * t)) c = [150, 60, 40];
  const mast = w / 2;
  if (Math.abs(x - mast) < 1.5 && y > h * 0.18 && y < hullTop) c = [80, 60, 40];
  // The sail: a triangle from the mast's top to the deck.
  const s = (y - h * 0.2) / (hullTop - h * 0.24 - h * 0.2);
  if (s >= 0 && s <= 1 && x > mast + 3 && x < mast + 3 + s * w * 0.2) c = [250, 248, 240];
  return c;
}

const starField = (() => {
  const next = random(20240611);
  return Array.from({ length: 260 }, () => [next() * 900, next() * 328, 0.4 + next() * 1.3, 0.4 + next() * 0.6]);
})();

// Names and pixel sizes in look-up order.
const PICTURES = [
  ['my-picture.jpg', 320, 179, hillsScene],
  ['stars.jpg', 900, 328, (x, y, w, h) => starsScene(x, y, w, h, starField)],
  ['saturn.jpg', 240, 123, saturnScene],
  ['mars.jpg', 160, 160, marsScene],
  ['tree.jpg', 320, 240, treeScene],
  ['sun.jpg', 320, 240, sunScene],
  ['boat.jpg', 320, 240, boatScene],
];

function draw(width, height, scene) {
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const c = scene(x + 0.5, y + 0.5, width, height);
      for (let i = 0; i < 3; i++) rgb[(y * width + x) * 3 + i] = Math.round(Math.min(255, Math.max(0, c[i])));
    }
  return rgb;
}

// Octal-escaped literal chunks compile fast, even for large pictures.
function cppLiteral(bytes) {
  const lines = [];
  for (let at = 0; at < bytes.length; at += 64) {
    let line = '';
    for (const b of bytes.subarray(at, at + 64)) line += '\\' + b.toString(8);
    lines.push(`    "${line}"`);
  }
  return lines.join('\n');
}

export function drawPictures() {
  return PICTURES.map(([name, width, height, scene]) => ({ name, width, height, jpeg: encodeJpeg(width, height, draw(width, height, scene)) }));
}

function pictureSource() {
  const parts = ['// Drawn by scripts/draw-pictures.mjs at build time; never edit.', '#include "preview/built_in_pictures.h"', '', 'namespace trelvik {', 'namespace {', ''];
  const rows = [];
  drawPictures().forEach(({ name, width, height, jpeg }, i) => {
    parts.push(`constexpr char kPicture${i}[] =\n${cppLiteral(jpeg)};`, '');
    rows.push(`    {"${name}", ${width}, ${height}, std::string_view(kPicture${i}, ${jpeg.length})},`);
  });
  parts.push('}  // namespace', '', 'const std::array<BuiltInPicture, 7> BUILT_IN_PICTURES = {{', ...rows, '}};', '', '}  // namespace trelvik', '');
  return parts.join('\n');
}

const out = process.argv[2];
if (out) {
  mkdirSync(dirname(out), { recursive: true });
  writeFileSync(out, pictureSource());
}
