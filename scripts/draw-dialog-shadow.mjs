#!/usr/bin/env node
// Draws the gallery dialog's shadow once, as a nine-slice picture: the engine's CSS
// blur is worked out again for every frame that paints the dialog, a picture is not.
// Run as a step of build-ui.mjs, or alone: node scripts/draw-dialog-shadow.mjs OUT.png
import { writeFileSync } from 'node:fs';
import { encodePng } from './png-encode.mjs';

// The look it stands for: box-shadow 0 18px 50px rgba(20, 35, 60, .3) round a box with
// 18 px corners. The engine blurs with a standard deviation of half the blur radius.
export const SHADOW = { dy: 18, blur: 50, radius: 18, rgb: [20, 35, 60], alpha: 0.3 };

// Where the shadow changes along both edges near a corner, and how far it reaches out:
// three standard deviations, past the reach of the blur's three boxes.
export function shadowGeometry({ dy, blur, radius } = SHADOW) {
  const reach = Math.ceil(1.5 * blur);
  const out = { top: reach - dy, right: reach, bottom: reach + dy, left: reach };
  const inward = { top: dy + radius + reach, right: radius + reach, bottom: radius + reach - dy, left: radius + reach };
  const slice = out.top + inward.top;
  for (const side of ['right', 'bottom', 'left']) {
    if (out[side] + inward[side] !== slice) throw new Error('the shadow slices differ in size');
  }
  // A box wide and high enough that the middle of every edge is the plain edge profile.
  const inner = 2 * Math.max(inward.left, inward.top, inward.bottom) + 14;
  return { out, inward, slice, inner, width: out.left + inner + out.right, height: out.top + inner + out.bottom };
}

// How much of the pixel at (x, y) a rounded box covers, from 4 × 4 samples.
function coverage(x, y, box, r) {
  let n = 0;
  for (let sy = 0; sy < 4; sy++) {
    for (let sx = 0; sx < 4; sx++) {
      const px = x + (sx + 0.5) / 4;
      const py = y + (sy + 0.5) / 4;
      if (px < box.x0 || px > box.x1 || py < box.y0 || py > box.y1) continue;
      const cx = Math.min(Math.max(px, box.x0 + r), box.x1 - r);
      const cy = Math.min(Math.max(py, box.y0 + r), box.y1 - r);
      if ((px - cx) ** 2 + (py - cy) ** 2 <= r * r) n++;
    }
  }
  return n / 16;
}

// The engine's blur, as the filter effects of SVG and CSS define it for a standard
// deviation of 2 or more: three box blurs of one width, each way.
function boxWidth(sigma) {
  return Math.floor((sigma * 3 * Math.sqrt(2 * Math.PI)) / 4 + 0.5);
}

// One box blur `d` wide along rows (alongRows) or columns; an even width leans
// left (`lean` -1) or right (+1) by half a pixel, as the definition says.
function boxPass(src, width, height, d, alongRows, lean = 0) {
  const dst = new Float64Array(src.length);
  const from = d % 2 ? -(d - 1) / 2 : lean < 0 ? -d / 2 : -d / 2 + 1;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      let v = 0;
      for (let k = from; k < from + d; k++) {
        const xx = alongRows ? x + k : x;
        const yy = alongRows ? y : y + k;
        if (xx < 0 || yy < 0 || xx >= width || yy >= height) continue;
        v += src[yy * width + xx];
      }
      dst[y * width + x] = v / d;
    }
  }
  return dst;
}

function blur(src, width, height, sigma) {
  const d = boxWidth(sigma);
  // Odd: three centred boxes; even: two boxes leaning each way, then one a pixel wider.
  const passes = d % 2 ? [[d, 0], [d, 0], [d, 0]] : [[d, -1], [d, 1], [d + 1, 0]];
  let out = src;
  for (const alongRows of [true, false]) for (const [w, lean] of passes) out = boxPass(out, width, height, w, alongRows, lean);
  return out;
}

// The shadow's RGBA pixels: the box moved down and blurred, kept only outside the box itself.
export function drawShadow(look = SHADOW) {
  const g = shadowGeometry(look);
  const { width, height } = g;
  const box = { x0: g.out.left, y0: g.out.top, x1: g.out.left + g.inner, y1: g.out.top + g.inner };
  const moved = { ...box, y0: box.y0 + look.dy, y1: box.y1 + look.dy };
  let cast = new Float64Array(width * height);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) cast[y * width + x] = coverage(x, y, moved, look.radius);
  cast = blur(cast, width, height, look.blur / 2);
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = y * width + x;
      const a = look.alpha * cast[i] * (1 - coverage(x, y, box, look.radius));
      rgba.set([...look.rgb, Math.round(255 * a)], i * 4);
    }
  }
  return { width, height, rgba, geometry: g };
}

export function writeDialogShadow(file) {
  const { width, height, rgba } = drawShadow();
  writeFileSync(file, encodePng(width, height, rgba));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  if (!process.argv[2]) {
    console.error('usage: draw-dialog-shadow.mjs OUT.png');
    process.exit(2);
  }
  writeDialogShadow(process.argv[2]);
}
