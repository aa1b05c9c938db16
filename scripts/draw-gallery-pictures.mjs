// Draws the pictures of the gallery templates as baseline JPEG files, pixel by pixel,
// the same way the built-in pictures are drawn. Every build draws the same bytes.
import { encodeJpeg } from './jpeg-encode.mjs';

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * Math.min(1, Math.max(0, t)));
const inside = (distance) => Math.min(1, Math.max(0, 0.5 - distance));
const circle = (x, y, cx, cy, r) => inside(Math.hypot(x - cx, y - cy) - r);
const box = (x, y, x0, y0, x1, y1) => (x >= x0 && x <= x1 && y >= y0 && y <= y1 ? 1 : 0);
const sky = (y, h, top, bottom) => mix(top, bottom, y / h);

// A hero in a cape on a dotted comic background.
function hero(x, y, w, h) {
  const dots = (Math.sin(x * 0.6) * Math.sin(y * 0.6) > 0.55 ? 1 : 0) * 0.35;
  let c = mix([255, 214, 64], [240, 120, 40], dots);
  const cx = w / 2;
  const cape = y > h * 0.35 && y < h * 0.9 && Math.abs(x - cx) < w * 0.08 + (y - h * 0.35) * 0.5;
  if (cape) c = [200, 30, 50];
  if (box(x, y, cx - w * 0.07, h * 0.35, cx + w * 0.07, h * 0.75)) c = [40, 90, 200];
  if (box(x, y, cx - w * 0.07, h * 0.55, cx + w * 0.07, h * 0.6)) c = [250, 210, 40];
  c = mix(c, [250, 205, 170], circle(x, y, cx, h * 0.25, h * 0.11));
  c = mix(c, [30, 30, 40], circle(x, y, cx - h * 0.04, h * 0.23, h * 0.015));
  c = mix(c, [30, 30, 40], circle(x, y, cx + h * 0.04, h * 0.23, h * 0.015));
  return c;
}

// A football on a striped pitch.
function football(x, y, w, h) {
  let c = Math.floor(x / (w / 8)) % 2 ? [70, 160, 70] : [60, 145, 60];
  if (y < h * 0.3) c = sky(y, h * 0.3, [120, 180, 240], [200, 230, 250]);
  const cx = w / 2;
  const cy = h * 0.6;
  const r = h * 0.26;
  const ball = circle(x, y, cx, cy, r);
  let b = [250, 250, 250];
  const a = Math.atan2(y - cy, x - cx);
  const d = Math.hypot(x - cx, y - cy);
  if (d < r * 0.3 || (d > r * 0.62 && d < r * 0.9 && Math.cos(a * 5) > 0.6)) b = [30, 30, 30];
  c = mix(c, b, ball);
  c = mix(c, [40, 90, 40], inside(Math.hypot((x - cx) / 1.6, y - cy - r - 4) - r * 0.4) * (1 - ball) * 0.5);
  return c;
}

// A cake with layers, icing and a candle; `tint` colours the sponge.
const cake = (tint) => (x, y, w, h) => {
  let c = sky(y, h, [255, 240, 230], [250, 220, 210]);
  const cx = w / 2;
  if (box(x, y, cx - w * 0.28, h * 0.45, cx + w * 0.28, h * 0.85)) {
    c = Math.floor((y - h * 0.45) / (h * 0.1)) % 2 ? tint : [255, 250, 240];
  }
  if (box(x, y, cx - w * 0.3, h * 0.4, cx + w * 0.3, h * 0.47) || (y > h * 0.46 && y < h * 0.46 + 10 * Math.abs(Math.sin(x * 0.15)) && Math.abs(x - cx) < w * 0.28)) c = [255, 255, 255];
  if (box(x, y, cx - 4, h * 0.22, cx + 4, h * 0.4)) c = [90, 160, 230];
  c = mix(c, [255, 190, 40], inside(Math.hypot((x - cx) * 1.8, y - h * 0.17) - 8));
  if (box(x, y, cx - w * 0.38, h * 0.85, cx + w * 0.38, h * 0.9)) c = [200, 200, 210];
  return c;
};

// A round loaf of bread on a board.
function bread(x, y, w, h) {
  let c = [245, 232, 210];
  if (y > h * 0.72) c = [170, 120, 70];
  const loaf = inside(Math.hypot((x - w / 2) / 1.7, y - h * 0.55) - h * 0.3);
  const crust = mix([190, 120, 50], [230, 170, 90], 1 - (y - h * 0.3) / (h * 0.5));
  c = mix(c, crust, loaf);
  for (const dx of [-0.12, 0, 0.12]) {
    if (Math.abs(x - w * (0.5 + dx) - (y - h * 0.45) * 0.4) < 3 && y > h * 0.38 && y < h * 0.55) c = mix(c, [250, 220, 160], loaf);
  }
  return c;
}

// A factory with saw-tooth roofs, two chimneys and smoke.
function factory(x, y, w, h) {
  let c = sky(y, h * 0.7, [150, 180, 210], [220, 225, 230]);
  if (y > h * 0.8) c = [90, 90, 95];
  const tooth = (x % (w / 5)) / (w / 5);
  if (x > w * 0.1 && x < w * 0.9 && y > h * (0.45 - 0.12 * tooth) && y < h * 0.8) c = [180, 80, 60];
  for (const [cx0, top] of [[0.22, 0.18], [0.7, 0.25]]) {
    if (box(x, y, w * cx0, h * top, w * cx0 + w * 0.05, h * 0.45)) c = [120, 60, 50];
    for (let i = 0; i < 4; i++) c = mix(c, [235, 235, 240], circle(x, y, w * (cx0 + 0.04 + i * 0.05), h * (top - 0.05 - i * 0.03), h * (0.04 + i * 0.015)) * 0.8);
  }
  for (let i = 0; i < 4; i++) if (box(x, y, w * (0.2 + i * 0.17), h * 0.58, w * (0.27 + i * 0.17), h * 0.7)) c = [250, 220, 120];
  return c;
}

// A ringed planet on a starry sky.
function planet(x, y, w, h) {
  let c = [10, 12, 40];
  if ((Math.sin(x * 12.9898 + y * 78.233) * 43758.5453) % 1 > 0.996) c = [255, 255, 240];
  const cx = w / 2;
  const cy = h / 2;
  const e = Math.hypot((x - cx) / (w * 0.4), (y - cy) / (h * 0.12));
  const ring = e > 0.7 && e < 1 ? 1 : 0;
  c = mix(c, [210, 180, 230], ring);
  const body = circle(x, y, cx, cy, h * 0.28);
  c = mix(c, mix([120, 90, 200], [80, 200, 220], (y - cy + h * 0.28) / (h * 0.56)), body);
  if (y > cy) c = mix(c, [210, 180, 230], ring);
  return c;
}

// A fish among bubbles and weed.
function fish(x, y, w, h) {
  let c = sky(y, h, [40, 170, 210], [10, 60, 120]);
  if (Math.abs(x - w * 0.15 - 10 * Math.sin(y * 0.05)) < 6 && y > h * 0.4) c = [40, 140, 70];
  const body = inside(Math.hypot((x - w * 0.5) / 1.8, y - h * 0.5) - h * 0.18);
  const tail = x > w * 0.72 && x < w * 0.84 && Math.abs(y - h * 0.5) < (x - w * 0.72) * 0.9;
  c = mix(c, [250, 140, 40], Math.max(body, tail ? 1 : 0));
  c = mix(c, [255, 255, 255], circle(x, y, w * 0.38, h * 0.46, 7));
  c = mix(c, [20, 20, 30], circle(x, y, w * 0.38, h * 0.46, 3));
  for (const [bx, by, r] of [[0.3, 0.2, 6], [0.26, 0.1, 4], [0.6, 0.15, 5]]) c = mix(c, [200, 240, 255], circle(x, y, w * bx, h * by, r) * 0.6);
  return c;
}

// Hills with a lake, in the light of the hour `warm` (0 day, 1 evening).
const hills = (warm) => (x, y, w, h) => {
  let c = sky(y, h * 0.6, mix([90, 160, 230], [250, 130, 90], warm), mix([200, 230, 250], [255, 210, 150], warm));
  c = mix(c, [255, 240, 190], circle(x, y, w * 0.25, h * 0.3, h * 0.09));
  const far = h * (0.5 - 0.1 * Math.sin((x / w) * 7 + 1));
  if (y > far) c = mix([110, 130, 160], [90, 110, 140], warm);
  const near = h * (0.62 - 0.06 * Math.sin((x / w) * 4));
  if (y > near) c = mix([80, 150, 80], [60, 100, 70], warm);
  if (y > h * 0.78) c = mix([70, 130, 200], [40, 80, 150], (y - h * 0.78) / (h * 0.22));
  return c;
};

// A robot with a screen face and antenna.
function robot(x, y, w, h) {
  let c = Math.floor(x / 20 + y / 20) % 2 ? [225, 230, 236] : [210, 216, 224];
  const cx = w / 2;
  if (box(x, y, cx - w * 0.16, h * 0.2, cx + w * 0.16, h * 0.5)) c = [150, 160, 175];
  if (box(x, y, cx - w * 0.12, h * 0.25, cx + w * 0.12, h * 0.44)) c = [30, 50, 70];
  c = mix(c, [90, 240, 200], circle(x, y, cx - w * 0.05, h * 0.33, 6));
  c = mix(c, [90, 240, 200], circle(x, y, cx + w * 0.05, h * 0.33, 6));
  if (box(x, y, cx - 2, h * 0.1, cx + 2, h * 0.2)) c = [90, 90, 100];
  c = mix(c, [240, 80, 60], circle(x, y, cx, h * 0.09, 6));
  if (box(x, y, cx - w * 0.2, h * 0.53, cx + w * 0.2, h * 0.88)) c = [240, 160, 40];
  if (box(x, y, cx - w * 0.3, h * 0.56, cx - w * 0.22, h * 0.8) || box(x, y, cx + w * 0.22, h * 0.56, cx + w * 0.3, h * 0.8)) c = [150, 160, 175];
  return c;
}

const SCENES = {
  'comic-hero.jpg': hero,
  'football.jpg': football,
  'bakery-cake.jpg': cake([240, 150, 170]),
  'bakery-cupcake.jpg': cake([150, 100, 70]),
  'bakery-bread.jpg': bread,
  'factory.jpg': factory,
  'planet.jpg': planet,
  'fish.jpg': fish,
  'diary-hills.jpg': hills(0),
  'diary-evening.jpg': hills(1),
  'robot.jpg': robot,
};

export const GALLERY_PICTURE_NAMES = Object.keys(SCENES);

export function drawGalleryPicture(name, width = 320, height = 200) {
  const scene = SCENES[name];
  if (!scene) throw new Error('no drawing for the gallery picture ' + name);
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const c = scene(x + 0.5, y + 0.5, width, height);
      rgb.set(c.map((v) => Math.round(Math.min(255, Math.max(0, v)))), (y * width + x) * 3);
    }
  return encodeJpeg(width, height, rgb, 85);
}
