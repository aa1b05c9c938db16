// The dialogs' rules that need no page: names, chips, hints, the picture cache.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  filterChips,
  messageButtons,
  nameProblemText,
  newFileChips,
  newFileHint,
  pictureCache,
  resolveName,
  saveAskTexts,
  saveErrorText,
  templatePreviewUrl,
  categoryLabel,
} from '../../ui/dialogs/dialogs.js';
import { richPlain } from '../../ui/dialogs/dialog-frame.js';
import { appConfig } from './page-fakes.mjs';

const kinds = appConfig().kinds;
const chip = (id) => newFileChips(kinds).find((c) => c.id === id);

test('New File chips: page and style from the kinds table, then script, text and other', () => {
  const chips = newFileChips(kinds);
  assert.deepEqual(
    chips.map((c) => [c.id, c.label, c.ending, c.stem, c.kind?.id ?? null]),
    [
      ['page', 'Web page', '.html', 'planets', 'html'],
      ['style', 'Style', '.css', 'more-style', 'css'],
      ['script', 'Script', '.js', 'script', null],
      ['text', 'Text', '.txt', 'notes', null],
      ['other', 'Other', '', '', null],
    ],
  );
  assert.deepEqual(
    newFileChips([]).map((c) => c.id),
    ['script', 'text', 'other'],
  );
});

// A cleaner and a checker that behave like the native ones for these cases.
const checks = {
  kinds,
  cleanName: async (raw) => raw.trim().toLowerCase().replace(/\s+/g, '-').replace(/[^a-z0-9._-]/g, ''),
  checkName: async (name) => {
    if (name.trim() === '') return { name: null, problem: { code: 'empty' } };
    if (name.includes('/')) return { name: null, problem: { code: 'bad_char', char: '/' } };
    if (name.endsWith('.')) return { name: null, problem: { code: 'dots' } };
    return { name: /\.html$/i.test(name) ? name.toLowerCase() : name, problem: null };
  },
};

test('resolveName on each kind of chip', async () => {
  const cases = [
    ['page', 'My Moon', { state: 'ok', name: 'my-moon.html', kind: 'html', stem: 'my-moon' }],
    ['page', '  ', { state: 'empty' }],
    ['style', 'extra', { state: 'ok', name: 'extra.css', kind: 'css', stem: 'extra' }],
    ['script', 'app.JS', { state: 'ok', name: 'app.js', kind: null, stem: null }],
    ['script', 'game', { state: 'ok', name: 'game.js', kind: null, stem: null }],
    ['script', '.js', { state: 'empty' }],
    ['text', 'notes.TXT', { state: 'ok', name: 'notes.txt', kind: null, stem: null }],
    ['other', 'notes.md', { state: 'ok', name: 'notes.md', kind: null, stem: null }],
    ['other', 'README', { state: 'ok', name: 'README', kind: null, stem: null }],
    ['other', 'Page.HTML', { state: 'ok', name: 'page.html', kind: 'html', stem: 'page' }],
    ['other', '', { state: 'empty' }],
    ['other', 'a/b.txt', { state: 'problem', name: 'a/b.txt', problem: { code: 'bad_char', char: '/' } }],
    ['other', 'notes.', { state: 'problem', name: 'notes.', problem: { code: 'dots' } }],
  ];
  for (const [id, raw, want] of cases) {
    const got = await resolveName(chip(id), raw, checks);
    assert.deepEqual({ ...got, ...(got.kind !== undefined ? { kind: got.kind?.id ?? null } : {}) }, want, `${id} ${raw}`);
  }
});

test('the New File hint for each result', () => {
  const cases = [
    [{ state: 'empty' }, 'other', 'Type the whole name with its ending, like notes.md.', false],
    [{ state: 'empty' }, 'style', 'Your file needs a name.', true],
    [{ state: 'problem', problem: { code: 'bad_char', char: '/' } }, 'other', 'A name cannot have / in it.', true],
    [{ state: 'taken', name: 'ON-DISK.TXT' }, 'text', 'You already have a file called ON-DISK.TXT.', true],
    [{ state: 'ok', name: 'notes.md' }, 'other', 'You will get notes.md.', false],
  ];
  for (const [result, id, text, warn] of cases) {
    const hint = newFileHint(result, id);
    assert.equal(richPlain(hint.text), text);
    assert.equal(hint.warn, warn, text);
  }
  // The name shows as code.
  assert.deepEqual(newFileHint({ state: 'ok', name: 'a.html' }, 'page').text, ['You will get ', { code: 'a.html' }, '.']);
});

test('name problems become sentences', () => {
  assert.deepEqual(nameProblemText({ code: 'bad_char', char: 'U+0009' }), ['A name cannot have ', { code: 'U+0009' }, ' in it.']);
  assert.equal(nameProblemText({ code: 'space_edge' }), 'A name cannot start or end with a space.');
  assert.equal(nameProblemText({ code: 'dots' }), 'A name cannot end with a dot.');
  assert.equal(nameProblemText({ code: 'too_long' }), 'This name is too long. Make it shorter.');
  assert.equal(nameProblemText({ code: 'empty' }), 'Type a name first.');
  assert.equal(nameProblemText({ code: 'something_new' }), 'Type a name first.');
});

test('message buttons: primary marked or last, Escape gives the first other one', () => {
  assert.deepEqual(messageButtons(undefined), { list: [{ id: 'ok', label: 'OK', primary: true }], primary: 0, cancel: 'ok' });
  const keep = [{ id: 'keep', label: 'Keep working' }, { id: 'again', label: 'Try again', primary: true }];
  assert.equal(messageButtons(keep).cancel, 'keep');
  assert.equal(messageButtons(keep).primary, 1);
  const unmarked = [{ id: 'a', label: 'A' }, { id: 'b', label: 'B' }];
  assert.deepEqual([messageButtons(unmarked).primary, messageButtons(unmarked).cancel], [1, 'a']);
  const firstPrimary = [{ id: 'a', label: 'A', primary: true }, { id: 'b', label: 'B' }];
  assert.equal(messageButtons(firstPrimary).cancel, 'b');
});

test('save question texts for one file, a file leaving an unsaved project, and several', () => {
  assert.deepEqual(saveAskTexts({ fileName: 'a.html' }), {
    title: 'Save a.html before closing?',
    line: 'You changed this file. If you do not save it, your new changes will be gone.',
  });
  assert.equal(
    saveAskTexts({ fileName: 'a.html', wholeFile: true }).line,
    'You changed this file. If you do not save it, the whole file will be gone from your project.',
  );
  assert.deepEqual(saveAskTexts({ count: 3 }), {
    title: 'Save your work before closing?',
    line: 'You changed 3 files. If you do not save them, your new changes will be gone.',
  });
});

test('save dialog error sentences', () => {
  assert.equal(saveErrorText('folder_exists', 'Taken'), 'You already have a folder called Taken here. Pick another name.');
  assert.equal(saveErrorText('cannot_write', 'x'), 'Trelvik cannot save here. Choose another place.');
  assert.equal(saveErrorText('A finished sentence.', 'x'), 'A finished sentence.');
});

test('gallery chips count per category in the fixed order; an unknown category shows its id', () => {
  const t = (id, category) => ({ id, category });
  const templates = [t('a', 'science'), t('b', 'fun'), t('c', 'science'), t('d', 'space-age')];
  assert.deepEqual(filterChips(templates), [
    { id: 'all', label: 'All', count: 4 },
    { id: 'fun', label: 'Fun', count: 1 },
    { id: 'science', label: 'Science', count: 2 },
  ]);
  assert.equal(categoryLabel('effects'), 'Effects');
  assert.equal(categoryLabel('space-age'), 'space-age');
});

test('template picture addresses drop the template- prefix', () => {
  globalThis.trelvikGalleryBase = 'gallery://localhost/';
  try {
    assert.equal(templatePreviewUrl({ id: 'template-comic' }, 'thumbs'), 'gallery://localhost/thumbs/comic.webp');
    assert.equal(templatePreviewUrl({ id: 'plain' }, 'previews'), 'gallery://localhost/previews/plain.webp');
  } finally {
    delete globalThis.trelvikGalleryBase;
  }
});

test('the picture cache keeps the 8 most recently asked, asks each once, and a failure counts as decoded', async () => {
  const decoded = [];
  const cache = pictureCache((url) => {
    decoded.push(url);
    return url === 'bad' ? Promise.reject(new Error('no')) : Promise.resolve();
  });
  for (let i = 0; i < 8; i++) cache.get(`p${i}`);
  cache.get('p0'); // moves to the end
  cache.get('p8'); // drops p1, the oldest
  assert.deepEqual(cache.keys(), ['p2', 'p3', 'p4', 'p5', 'p6', 'p7', 'p0', 'p8']);
  assert.equal(decoded.filter((u) => u === 'p0').length, 1);
  await cache.get('bad');
  cache.get('p1');
  assert.equal(decoded.filter((u) => u === 'p1').length, 2, 'a dropped picture is decoded again');
});
