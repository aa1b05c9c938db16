#!/usr/bin/env node
// Generates the page module icons.js: one SVG sprite string and installSprite(),
// from the icon package's duotone and bold drawings, the role names and our own
// application mark. Run as a step of build-ui.mjs, or alone with an output folder.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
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
export const APP_MARK_BODY = [
  '<rect width="64" height="64" rx="14" fill="#14233C"/>',
  '<rect x="8" y="13" width="48" height="38" rx="5" fill="#FFFFFF"/>',
  '<path d="M13 13H30V51H13A5 5 0 0 1 8 46V18A5 5 0 0 1 13 13Z" fill="#0B6E69"/>',
  '<rect x="12" y="19.5" width="12" height="3.5" rx="1.75" fill="#FFB27A"/>',
  '<rect x="15.5" y="26.5" width="11" height="3.5" rx="1.75" fill="#FFFFFF"/>',
  '<rect x="15.5" y="33.5" width="9" height="3.5" rx="1.75" fill="#A9D2FF"/>',
  '<rect x="12" y="40.5" width="12" height="3.5" rx="1.75" fill="#FFB27A"/>',
  '<rect x="35" y="19" width="16" height="5" rx="2.5" fill="#C2410C"/>',
  '<rect x="35" y="28" width="17" height="3" rx="1.5" fill="#8C9AAE"/>',
  '<rect x="35" y="34" width="13" height="3" rx="1.5" fill="#8C9AAE"/>',
  '<rect x="35" y="41" width="12" height="5" rx="2.5" fill="#1D56C9"/>',
].join('');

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

// The desktop's application icon: the same mark as a stand-alone file.
export function appIconSvg() {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">${APP_MARK_BODY}</svg>\n`;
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
  const [kind, dest] = process.argv.slice(2);
  if (kind === '--app-icon' && dest) {
    mkdirSync(dirname(resolve(dest)), { recursive: true });
    writeFileSync(dest, appIconSvg());
  }
  else if (kind && !dest) buildIcons(resolve(kind));
  else {
    console.error('usage: build-icons.mjs OUT_DIR | --app-icon FILE.svg');
    process.exit(2);
  }
}
