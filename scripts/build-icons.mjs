#!/usr/bin/env node
// Generates the page module icons.js: one SVG sprite string and installSprite(),
// from the icon package's duotone and bold drawings, the role names and our own
// application mark. Run as a step of build-ui.mjs, or alone with an output folder.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const drawingsDir = join(root, 'node_modules', '@phosphor-icons', 'core', 'assets');

// Sprite order; each drawing gives a regular (duotone) and a bold symbol.
export const DRAWINGS = [
  'file-plus', 'folder-open', 'floppy-disk', 'check-circle', 'eye', 'book-open-text', 'play-circle',
  'lightbulb', 'file-html', 'code', 'file-css', 'paint-brush', 'palette', 'flag-banner', 'notebook',
  'warning-circle', 'folder', 'files', 'plus', 'link-simple', 'image', 'x', 'magic-wand', 'browsers',
  'sparkle', 'pen-nib', 'funnel', 'minus', 'caret-right', 'caret-left', 'caret-down', 'check',
  'magnifying-glass', 'device-mobile', 'device-tablet', 'desktop', 'compass', 'text-indent', 'warning',
  'arrow-right', 'arrow-square-out', 'copy', 'hand-pointing', 'bounding-box', 'caret-up',
  'sidebar-simple', 'browser', 'pencil-simple',
];

// Role name -> the drawing it shows. The page names a role where it means the
// role, so a role can change its picture without touching its users.
export const ROLES = [
  ['new', 'file-plus'], ['open', 'folder-open'], ['save', 'floppy-disk'], ['saved', 'check-circle'],
  ['my-page', 'eye'], ['help', 'book-open-text'], ['try-it', 'play-circle'], ['your-turn', 'lightbulb'],
  ['html-file', 'file-html'], ['html-topics', 'code'], ['css-file', 'file-css'], ['add-css', 'paint-brush'],
  ['css-topics', 'palette'], ['start-here', 'flag-banner'], ['look-up-lists', 'notebook'],
  ['oops-hint', 'warning-circle'], ['oops', 'warning-circle'], ['project-folder', 'folder'],
  ['sample-project', 'files'], ['add-a-file', 'plus'], ['linked-files', 'link-simple'], ['picture', 'image'],
  ['close', 'x'], ['recipes', 'magic-wand'], ['templates', 'browsers'], ['effects', 'sparkle'],
  ['design', 'pen-nib'], ['filter', 'funnel'],
];

// The application mark in its own fixed colours: a dark tile with a browser
// window on it, markup lines on the teal left, the rendered page on the right.
// Each shape is a rectangle on the 64 x 64 grid with its corner radii (top
// left, top right, bottom right, bottom left); the PNG icons are drawn from it too.
const rounded = (x, y, w, h, r, fill) => ({ x, y, w, h, r: [r, r, r, r], fill });
export const APP_MARK_SHAPES = [
  rounded(0, 0, 64, 64, 14, '#14233C'),
  rounded(8, 13, 48, 38, 5, '#FFFFFF'),
  { x: 8, y: 13, w: 22, h: 38, r: [5, 0, 0, 5], fill: '#0B6E69' },
  rounded(12, 19.5, 12, 3.5, 1.75, '#FFB27A'),
  rounded(15.5, 26.5, 11, 3.5, 1.75, '#FFFFFF'),
  rounded(15.5, 33.5, 9, 3.5, 1.75, '#A9D2FF'),
  rounded(12, 40.5, 12, 3.5, 1.75, '#FFB27A'),
  rounded(35, 19, 16, 5, 2.5, '#C2410C'),
  rounded(35, 28, 17, 3, 1.5, '#8C9AAE'),
  rounded(35, 34, 13, 3, 1.5, '#8C9AAE'),
  rounded(35, 41, 12, 5, 2.5, '#1D56C9'),
];

// A shape as SVG: a rect when its corners agree, else a path with only the
// rounded corners drawn as arcs.
function shapeSvg({ x, y, w, h, r, fill }) {
  if (r.every((v) => v === r[0])) {
    const at = x || y ? `x="${x}" y="${y}" ` : '';
    return `<rect ${at}width="${w}" height="${h}" rx="${r[0]}" fill="${fill}"/>`;
  }
  const [tl, tr, br, bl] = r;
  const arc = (v, ex, ey) => (v ? `A${v} ${v} 0 0 1 ${ex} ${ey}` : '');
  const d =
    `M${x + tl} ${y}H${x + w - tr}${arc(tr, x + w, y + tr)}V${y + h - br}${arc(br, x + w - br, y + h)}` +
    `H${x + bl}${arc(bl, x, y + h - bl)}V${y + tl}${arc(tl, x + tl, y)}Z`;
  return `<path d="${d}" fill="${fill}"/>`;
}

export const APP_MARK_BODY = APP_MARK_SHAPES.map(shapeSvg).join('');

function paths(name, weight) {
  const file = join(drawingsDir, weight, `${name}-${weight}.svg`);
  const svg = readFileSync(file, 'utf8');
  const found = [...svg.matchAll(/<path\b([^>]*?)\/?>/g)].map((m) => ({
    d: /\sd="([^"]+)"/.exec(m[1])?.[1],
    opacity: /\sopacity="([^"]+)"/.exec(m[1])?.[1],
  }));
  // Anything but plain paths would be dropped silently below: refuse it instead.
  const others = svg.replace(/<\/?svg\b[^>]*>|<path\b[^>]*\/?>|<\/path>/g, '').trim();
  if (others || !/viewBox="0 0 256 256"/.test(svg) || found.some((p) => !p.d))
    throw new Error(`${file}: not a 256 x 256 drawing made of paths`);
  return found;
}

function drawingSymbols(name) {
  const duo = paths(name, 'duotone');
  if (duo.length !== 2 || duo[0].opacity !== '0.2' || duo[1].opacity)
    throw new Error(`${name}: the duotone drawing is not a backdrop and an outline`);
  const bold = paths(name, 'bold');
  if (bold.length !== 1 || bold[0].opacity) throw new Error(`${name}: the bold drawing is not one outline`);
  const open = (id) => `<symbol id="${id}" viewBox="0 0 256 256" fill="currentColor">`;
  return [
    `${open(`i-${name}`)}<path d="${duo[0].d}" opacity="0.2"/><path d="${duo[1].d}"/></symbol>`,
    `${open(`i-${name}-bold`)}<path d="${bold[0].d}"/></symbol>`,
  ];
}

function roleSymbols([role, drawing]) {
  if (!DRAWINGS.includes(drawing)) throw new Error(`role ${role}: no drawing ${drawing}`);
  return ['', '-bold'].map((w) =>
    `<symbol id="i-${role}${w}" viewBox="0 0 256 256"><use href="#i-${drawing}${w}"/></symbol>`);
}

export function spriteMarkup() {
  const symbols = [
    `<symbol id="i-app" viewBox="0 0 64 64">${APP_MARK_BODY}</symbol>`,
    ...DRAWINGS.flatMap(drawingSymbols),
    ...ROLES.flatMap(roleSymbols),
  ];
  return '<svg xmlns="http://www.w3.org/2000/svg" id="icon-sprite" aria-hidden="true" ' +
    `style="position:absolute;width:0;height:0;overflow:hidden">${symbols.join('')}</svg>`;
}

export function iconsModule() {
  return `// Generated by scripts/build-icons.mjs; edit the generator, not this file.
export const SPRITE = ${JSON.stringify(spriteMarkup())};

// Puts the sprite first in body, once: the icons in the page refer to its symbols.
export function installSprite() {
  if (document.getElementById('icon-sprite')) return;
  document.body.insertAdjacentHTML('afterbegin', SPRITE);
}
`;
}

export function buildIcons(out) {
  writeFileSync(join(out, 'icons.js'), iconsModule());
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, extra] = process.argv.slice(2);
  if (dir && !extra) buildIcons(resolve(dir));
  else {
    console.error('usage: build-icons.mjs OUT_DIR');
    process.exit(2);
  }
}
