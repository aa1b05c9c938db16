// The shell's rules: text size, menu choices with a dialog open, the side,
// the divider, pictures on hover, the explanation rows and the error hook.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { NATIVE_EVENTS } from '../../ui/shell/early-input.js';
import { appConfig, doc, fakeBridge, fakeDocument } from './page-fakes.mjs';

const IDS = [
  'size-minus', 'size-plus', 'btn-side', 'main', 'toolbar', 'left', 'right', 'divider', 'divider-ghost',
  'preview', 'page-frame-wrap', 'blank-panels', 'welcome-start', 'code-panel', 'page-panel', 'welcome-how', 'help-panel',
  'seg-page', 'seg-help', 'btn-save',
];
const topics = {
  'html-tags': { rows: [{ code: '<h1>', means: 'a heading' }, { code: '</H1>', means: 'second' }, { code: '  ' }, {}] },
  'css-words': { rows: [{ code: 'color', means: 'text colour' }] },
  'color-names': null,
};
const bridge = fakeBridge((cmd, args) => (cmd === 'help_topic' ? topics[args.id] : null));
globalThis.__TRELVIK_IPC__ = bridge;
globalThis.document = fakeDocument(IDS);
const app = await import('../../ui/app.js');
const { S } = await import('../../ui/shell/state.js');
(await import('../../ui/files/tabs.js')).setSideHooks(app.sideHooks);
const el = (id) => document.getElementById(id);

S.config = appConfig();
for (const kind of S.config.kinds) S.kinds.set(kind.id, kind);
S.kinds.set(S.config.codeKind.id, S.config.codeKind);

function tab(path, kind, projectId = 'p1') {
  const text = doc('');
  return { path, name: path.split('/').pop(), kind, projectId, state: { doc: text }, savedDoc: text };
}

beforeEach(() => {
  bridge.calls.length = 0;
  S.prefs = { textSize: 16, typingHelpers: true, autosave: false, tried: [], session: null };
  S.tabs.length = 0;
  S.projects.clear();
  S.projects.set('p1', { id: 'p1', kind: 'saved', folder: '/w/site', pageTab: null });
  S.projects.set('p2', { id: 'p2', kind: 'new', folder: null, pageTab: null });
  S.activePath = null;
  S.dialogOpen = false;
  S.sideShown = true;
  S.sideManual = null;
  S.rightView = 'page';
  S.E = null;
  S.ed = null;
});

// The names are listened for before the rest of the page is in: one handled
// here but not listened for there would never arrive.
test('the page handles exactly the native events it listens for from the first frame', () => {
  assert.deepEqual(Object.keys(app.nativeHandlers()).sort(), [...NATIVE_EVENTS].sort());
});

test('line heights for every text size', () => {
  const heights = [];
  for (let size = app.TEXT_MIN; size <= app.TEXT_MAX; size++) heights.push(app.lineHeightFor(size));
  assert.deepEqual(heights, [23, 25, 26, 28, 30, 32, 33, 35, 37, 39, 40, 42]);
});

test('setTextSize clamps, applies and sends only a change', () => {
  app.setTextSize(30);
  assert.equal(S.prefs.textSize, 24);
  assert.equal(document.documentElement.style['--code-size'], '24px');
  assert.equal(document.documentElement.style['--code-lh'], '42px');
  assert.equal(el('size-plus').disabled, true);
  assert.equal(el('size-minus').disabled, false);
  assert.deepEqual(bridge.sent('set_prefs'), [{ patch: { textSize: 24 } }]);

  app.runCommand('bigger'); // already 24
  assert.equal(bridge.sent('set_prefs').length, 1);
  app.setTextSize(2);
  assert.equal(S.prefs.textSize, 13);
  assert.equal(el('size-minus').disabled, true);
  app.runCommand('smaller'); // already 13
  app.runCommand('normal-size');
  app.runCommand('normal-size');
  assert.deepEqual(bridge.sent('set_prefs').map((a) => a.patch.textSize), [24, 13, 16]);
});

test('with a dialog open only undo, redo and select-all run', () => {
  const edits = [];
  S.E = { runEdit: (view, what) => edits.push([view, what]) };
  S.ed = { view: { id: 'view' }, remeasure() {} };
  S.dialogOpen = true;
  for (const id of ['bigger', 'save', 'help', 'toggle-side', 'typing-helpers', 'tab-1']) app.runCommand(id);
  assert.equal(S.prefs.textSize, 16);
  assert.equal(S.prefs.typingHelpers, true);
  assert.equal(S.rightView, 'page');
  assert.deepEqual(bridge.calls, []);
  for (const id of ['undo', 'redo', 'select-all']) app.runCommand(id);
  assert.deepEqual(edits, [[S.ed.view, 'undo'], [S.ed.view, 'redo'], [S.ed.view, 'select-all']]);
  assert.equal(app.commandKeyRule('+'), false, 'the key keeps its default action');

  S.dialogOpen = false;
  assert.equal(app.commandKeyRule('+'), true);
  assert.equal(S.prefs.textSize, 17);
  assert.equal(app.commandKeyRule('a'), false);
});

test('undo before the editor exists does nothing; unknown ids do nothing', () => {
  // The edit module is there, the editor not yet: nothing may reach either.
  const edits = [];
  S.E = { runEdit: (...call) => edits.push(call) };
  const before = JSON.stringify({ prefs: S.prefs, right: S.rightView, side: S.sideShown, active: S.activePath });
  for (const id of ['undo', 'redo', 'select-all', 'no-such-id', 'constructor', '__proto__', 'toString', 'tab-9']) {
    assert.equal(app.runCommand(id), undefined, id);
  }
  assert.deepEqual(edits, []);
  assert.deepEqual(bridge.calls, []);
  assert.equal(JSON.stringify({ prefs: S.prefs, right: S.rightView, side: S.sideShown, active: S.activePath }), before);
});

test('preference toggles flip, send their one key and report the menu', () => {
  app.runCommand('typing-helpers');
  app.runCommand('autosave');
  assert.equal(S.prefs.typingHelpers, false);
  assert.equal(S.prefs.autosave, true);
  assert.deepEqual(bridge.sent('set_prefs'), [{ patch: { typingHelpers: false } }, { patch: { autosave: true } }]);
  assert.deepEqual(bridge.sent('set_menu_state').at(-1).menuState.autosave, true);
});

test('no tabs: the side button is disabled and toggle-side does nothing', () => {
  app.layout();
  assert.equal(el('btn-side').disabled, true);
  app.runCommand('toggle-side');
  assert.equal(S.sideShown, true);
  assert.equal(el('welcome-start').hidden, false);
  assert.equal(el('code-panel').hidden, true);
});

test('on a page tab the choice is stored only while it differs from the automatic side', () => {
  S.tabs.push(tab('/w/site/index.html', 'html'));
  S.activePath = '/w/site/index.html';
  app.layout();
  assert.equal(S.sideShown, true);
  assert.equal(el('btn-side').disabled, false);
  app.runCommand('toggle-side');
  assert.equal(S.sideShown, false);
  assert.equal(S.sideManual, 'hidden');
  assert.equal(el('main').classList.contains('side-hidden'), true);
  assert.equal(el('toolbar').classList.contains('side-hidden'), true);
  assert.equal(el('btn-side').getAttribute('aria-pressed'), 'false');
  assert.equal(el('btn-side').getAttribute('title'), 'Show the My page side');
  app.runCommand('toggle-side');
  assert.equal(S.sideShown, true);
  assert.equal(S.sideManual, null);
  assert.equal(el('btn-side').getAttribute('aria-label'), 'Hide the My page side');
});

test('another kind of file hides the side by itself; toggling shows it and stores "shown"', () => {
  S.tabs.push(tab('/w/site/notes.py', 'code'));
  S.activePath = '/w/site/notes.py';
  app.layout();
  assert.equal(S.sideShown, false);
  app.runCommand('toggle-side');
  assert.equal(S.sideShown, true);
  assert.equal(S.sideManual, 'shown');
});

test('a Help request while the side is hidden brings it back as a toggle would', () => {
  S.tabs.push(tab('/w/site/index.html', 'html'));
  S.activePath = '/w/site/index.html';
  app.layout();
  app.runCommand('toggle-side');
  assert.equal(S.sideShown, false);
  app.runCommand('help-home');
  assert.equal(S.sideShown, true);
  assert.equal(S.sideManual, null);
  assert.equal(S.rightView, 'help');
  assert.equal(el('help-panel').hidden, false);
  assert.equal(el('page-panel').classList.contains('behind'), true);
  assert.equal(el('seg-help').getAttribute('aria-pressed'), 'true');
  app.runCommand('my-page');
  assert.equal(S.rightView, 'page');
  assert.equal(el('help-panel').hidden, true);
  assert.equal(el('page-panel').classList.contains('behind'), false);
});

test('point and boxes need an active tab and a shown side', () => {
  S.rightView = 'help';
  app.runCommand('point');
  assert.equal(S.rightView, 'help', 'nothing without a tab');
  S.tabs.push(tab('/w/site/index.html', 'html'));
  S.activePath = '/w/site/index.html';
  app.runCommand('boxes');
  assert.equal(S.rightView, 'page', 'My page comes first');
});

test('restoring: the blank panels show one panel when the side will come back hidden', () => {
  const session = (side, active, tabs = [active]) => ({ tabs, active, side });
  const none = { selfTest: null, smokeTest: false, speedCheck: false };
  const selfTest = { ...none, selfTest: '' };
  const cases = [
    [session('hidden', '/w/index.html'), none, true],
    [session('shown', '/w/notes.py'), none, false],
    [session(null, '/w/notes.py'), none, true],
    [session(null, null, ['/w/style.css', '/w/notes.py']), none, false],
    [session('hidden', '/w/index.html'), selfTest, false],
    [session('shown', '/w/notes.py'), { ...none, smokeTest: true }, true],
  ];
  for (const [s, flags, one] of cases) assert.equal(app.restoresWithSideHidden(s, flags), one, JSON.stringify([s, flags]));
});

function dividerAt({ mainLeft = 0, mainWidth = 1200 } = {}) {
  el('main').rect = { left: mainLeft, width: mainWidth };
  el('left').rect = { left: mainLeft + 8, width: (mainWidth - 24) / 2 };
  el('divider').rect = { left: mainLeft + 8 + (mainWidth - 24) / 2, width: 8 };
  el('left').style.flex = '';
}

test('the divider keeps both sides at least 320 pixels wide and sets the width once', () => {
  dividerAt();
  app.divider.start();
  assert.equal(el('divider-ghost').hidden, false);
  assert.equal(el('page-frame-wrap').style.pointerEvents, 'none');
  app.divider.move(100);
  assert.equal(el('left').style.flex, '', 'left does not change during the drag');
  app.divider.end();
  assert.equal(el('left').style.flex, '0 0 320px');
  assert.equal(el('divider-ghost').hidden, true);
  assert.equal(el('page-frame-wrap').style.pointerEvents, '');

  app.divider.start();
  app.divider.move(5000);
  assert.equal(el('divider-ghost').style.transform, `translateX(${856 - 588}px)`);
  app.divider.end();
  // room 1200 - 2 * 8 - 8 = 1176; the right side keeps 320.
  assert.equal(el('left').style.flex, '0 0 856px');
});

test('the divider: when the window is too narrow for both, the right side wins', () => {
  const record = { main: { left: 0 }, inset: 8, half: 4, room: 600 };
  assert.equal(app.dragWidth(record, 400), 280);
  assert.equal(app.dragWidth({ ...record, room: 1176 }, 612), 600);
});

test('the divider does nothing while the side is hidden, nor without a started drag', () => {
  dividerAt();
  S.sideShown = false;
  app.divider.start();
  app.divider.move(700);
  app.divider.end();
  assert.equal(el('left').style.flex, '');
  app.divider.end();
});

test('pictures on hover', () => {
  const saved = tab('/w/site/pages/index.html', 'html', 'p1');
  const unsaved = tab('__new/p2/index.html', 'html', 'p2');
  const view = (t) => ({ trelvikTab: t });
  const cases = [
    [view(saved), 'cat.png', { url: 'preview://localhost/w/site/pages/cat.png' }],
    [view(saved), ' ../img/a b.png?x=1#top ', { url: 'preview://localhost/w/site/img/a%20b.png' }],
    [view(unsaved), 'pics/sun.jpg', { unsaved: true, url: 'preview://localhost/__new/p2/pics/sun.jpg' }],
    [view(saved), 'HTTPS://example.com/a.png', { internet: true }],
    [view(saved), '//cdn.example/a.png', { internet: true }],
    [view(saved), 'DATA:image/png;base64,AAAA', { url: 'DATA:image/png;base64,AAAA' }],
    [view(saved), 'mailto:me@example.com', null],
    [view(saved), 'data:text/html,hi', null],
    [view(saved), '   ', null],
    [{}, 'cat.png', null],
  ];
  for (const [v, src, expected] of cases) assert.deepEqual(app.pictureFor(v, src), expected, src);
});

test('explanation rows: keys without <, > and /, lower-cased, first row wins', async () => {
  const rows = await app.lookup();
  assert.deepEqual([...rows.tags.keys()], ['h1']);
  assert.equal(rows.tags.get('h1').means, 'a heading');
  assert.deepEqual([...rows.words.keys()], ['color']);
  assert.equal(rows.colors.size, 0, 'a missing topic gives an empty map');
  assert.deepEqual(bridge.sent('help_topic').map((a) => a.id), ['html-tags', 'css-words', 'color-names']);
});

test('error records: time, kind and detail', () => {
  const at = new Date('2026-03-04T05:06:07.089Z');
  const webkitError = { stack: 'boom@trelvik://localhost/app.js:3:9', toString: () => 'TypeError: boom' };
  const cases = [
    ['promise', 'folder_gone', 'folder_gone'],
    ['error', 'Script error.', 'Script error.'],
    ['error', webkitError, 'TypeError: boom\nboom@trelvik://localhost/app.js:3:9'],
    ['promise', { stack: '', toString: () => 'plain' }, 'plain'],
    ['promise', undefined, 'undefined'],
    ['promise', Object.create(null), '[object Object]'],
  ];
  for (const [kind, value, detail] of cases)
    assert.equal(app.errorRecord(kind, value, at), `2026-03-04T05:06:07.089Z ${kind}: ${detail}`);
  const v8 = new Error('kaput');
  assert.equal(app.errorRecord('error', v8, at), `2026-03-04T05:06:07.089Z error: ${v8.stack}`);
});

test('the error hook keeps every record and sends each to log_error', async () => {
  const win = new EventTarget();
  app.installErrorHook(win);
  win.dispatchEvent(Object.assign(new Event('error'), { error: null, message: 'Script error.' }));
  win.dispatchEvent(Object.assign(new Event('unhandledrejection'), { reason: 'folder_gone' }));
  const long = 'x'.repeat(5000);
  win.dispatchEvent(Object.assign(new Event('error'), { error: long }));
  await new Promise((resolve) => setTimeout(resolve, 0));
  assert.equal(win.__trelvikErrors.length, 3);
  assert.match(win.__trelvikErrors[0], /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z error: Script error\.$/);
  assert.match(win.__trelvikErrors[1], / promise: folder_gone$/);
  assert.ok(win.__trelvikErrors[2].endsWith(long), 'the page keeps the whole text');
  assert.deepEqual(bridge.sent('log_error').map((a) => a.text), win.__trelvikErrors);
});

test('a failing log_error never makes a record of its own', async () => {
  const failing = fakeBridge(() => {
    throw 'not_implemented';
  });
  const win = new EventTarget();
  const saved = globalThis.__TRELVIK_IPC__;
  app.installErrorHook(win);
  bridge.invoke = failing.invoke;
  try {
    win.dispatchEvent(Object.assign(new Event('unhandledrejection'), { reason: 'x' }));
    await new Promise((resolve) => setTimeout(resolve, 0));
  } finally {
    bridge.invoke = saved.invoke.bind(saved);
  }
  assert.equal(win.__trelvikErrors.length, 1);
});
