// The generated icon module: the sprite's symbols in order, their drawings and
// roles, installSprite(), and that every icon the page names exists.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { buildIcons } from '../../scripts/build-icons.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

const DRAWINGS = `file-plus folder-open floppy-disk check-circle eye book-open-text play-circle lightbulb
  file-html code file-css paint-brush palette flag-banner notebook warning-circle folder files plus
  link-simple image x magic-wand browsers sparkle pen-nib funnel minus caret-right caret-left caret-down
  check magnifying-glass device-mobile device-tablet desktop compass text-indent warning arrow-right
  arrow-square-out copy hand-pointing bounding-box caret-up sidebar-simple browser pencil-simple`
  .split(/\s+/);

const ROLES = {
  new: 'file-plus', open: 'folder-open', save: 'floppy-disk', saved: 'check-circle', 'my-page': 'eye',
  help: 'book-open-text', 'try-it': 'play-circle', 'your-turn': 'lightbulb', 'html-file': 'file-html',
  'html-topics': 'code', 'css-file': 'file-css', 'add-css': 'paint-brush', 'css-topics': 'palette',
  'start-here': 'flag-banner', 'look-up-lists': 'notebook', 'oops-hint': 'warning-circle',
  oops: 'warning-circle', 'project-folder': 'folder', 'sample-project': 'files', 'add-a-file': 'plus',
  'linked-files': 'link-simple', picture: 'image', close: 'x', recipes: 'magic-wand',
  templates: 'browsers', effects: 'sparkle', design: 'pen-nib', filter: 'funnel',
};

// Build the module the way the page build does, and load it.
const out = mkdtempSync(join(tmpdir(), 'trelvik-icons-'));
buildIcons(out);
const icons = await import(pathToFileURL(join(out, 'icons.js')).href);
rmSync(out, { recursive: true, force: true });

const symbols = [...icons.SPRITE.matchAll(/<symbol ([^>]*)>(.*?)<\/symbol>/g)].map(([, attrs, body]) => ({
  id: /id="([^"]+)"/.exec(attrs)[1],
  viewBox: /viewBox="([^"]+)"/.exec(attrs)?.[1],
  fill: /fill="([^"]+)"/.exec(attrs)?.[1],
  body,
}));
const byId = new Map(symbols.map((s) => [s.id, s]));
const paths = (s) => [...s.body.matchAll(/<path ([^>]*)\/>/g)].map(([, a]) => a);

test('the sprite element is hidden and takes no room', () => {
  const head = /^<svg [^>]*>/.exec(icons.SPRITE)[0];
  assert.match(head, /xmlns="http:\/\/www\.w3\.org\/2000\/svg"/);
  assert.match(head, /id="icon-sprite"/);
  assert.match(head, /aria-hidden="true"/);
  assert.match(head, /style="position:absolute;width:0;height:0;overflow:hidden"/);
  assert.ok(icons.SPRITE.endsWith('</svg>'));
});

test('the symbols come in order: the mark, the drawings, then the roles', () => {
  const expected = [
    'i-app',
    ...DRAWINGS.flatMap((n) => [`i-${n}`, `i-${n}-bold`]),
    ...Object.keys(ROLES).flatMap((r) => [`i-${r}`, `i-${r}-bold`]),
  ];
  assert.equal(expected.length, 153);
  assert.deepEqual(symbols.map((s) => s.id), expected);
});

test('regular drawings are a 20 % backdrop under an outline; bold ones one outline', () => {
  for (const name of DRAWINGS) {
    const regular = byId.get(`i-${name}`);
    const bold = byId.get(`i-${name}-bold`);
    for (const s of [regular, bold]) {
      assert.equal(s.viewBox, '0 0 256 256', s.id);
      assert.equal(s.fill, 'currentColor', s.id);
    }
    const [backdrop, outline, ...rest] = paths(regular);
    assert.deepEqual(rest, [], `${name}: two paths`);
    assert.match(backdrop, /opacity="0\.2"/, `${name}: backdrop`);
    assert.doesNotMatch(outline, /opacity/, `${name}: outline`);
    const boldPaths = paths(bold);
    assert.equal(boldPaths.length, 1, `${name}-bold: one path`);
    assert.doesNotMatch(boldPaths[0], /opacity/);
    assert.notEqual(boldPaths[0], outline, `${name}: bold differs from regular`);
  }
});

test('each role draws its drawing in the same weight', () => {
  for (const [role, drawing] of Object.entries(ROLES)) {
    for (const weight of ['', '-bold']) {
      const s = byId.get(`i-${role}${weight}`);
      assert.equal(s.viewBox, '0 0 256 256', s.id);
      assert.equal(s.fill, undefined, `${s.id} has no fill of its own`);
      assert.equal(s.body, `<use href="#i-${drawing}${weight}"/>`, s.id);
    }
  }
});

test('the application mark keeps its own colours', () => {
  const app = byId.get('i-app');
  assert.equal(app.viewBox, '0 0 64 64');
  assert.doesNotMatch(app.body, /currentColor/);
  assert.match(app.body, /<rect width="64" height="64" rx="14" fill="#14233C"\/>/);
  for (const colour of ['#FFFFFF', '#0B6E69', '#FFB27A', '#A9D2FF', '#C2410C', '#8C9AAE', '#1D56C9'])
    assert.ok(app.body.includes(`fill="${colour}"`), colour);
});

test('installSprite puts the sprite first in body, once', () => {
  const inserted = [];
  let present = false;
  globalThis.document = {
    getElementById: (id) => (id === 'icon-sprite' && present ? {} : null),
    body: {
      insertAdjacentHTML(where, html) {
        inserted.push([where, html]);
        present = true;
      },
    },
  };
  try {
    icons.installSprite();
    icons.installSprite();
  } finally {
    delete globalThis.document;
  }
  assert.deepEqual(inserted, [['afterbegin', icons.SPRITE]]);
});

test('every icon the page names is in the sprite', () => {
  const walk = (dir) => readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? walk(join(dir, e.name)) : [join(dir, e.name)]);
  const files = walk(join(root, 'ui')).filter((f) => /\.(html|js|mjs)$/.test(f));
  const missing = [];
  let seen = 0;
  for (const file of files) {
    const text = readFileSync(file, 'utf8');
    // Markup written by hand (#i-NAME) and the icon() markup function's literal names.
    const names = [
      ...[...text.matchAll(/href="#i-([a-z0-9-]+)"/g)].map((m) => m[1]),
      ...[...text.matchAll(/\bicon\(\s*['"]([a-z0-9-]+)['"]/g)].map((m) => m[1]),
    ];
    seen += names.length;
    for (const n of names) if (!byId.has(`i-${n}`)) missing.push(`${file.slice(root.length + 1)}: ${n}`);
  }
  assert.ok(seen > 0, 'the lint found the page\'s icons');
  assert.deepEqual(missing, []);
});
