// The tab strip's rules: shown names, status rows, the next tab and the menu report.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { appConfig, doc, fakeBridge, fakeDocument } from './page-fakes.mjs';

const bridge = fakeBridge();
globalThis.__TRELVIK_IPC__ = bridge;
globalThis.document = fakeDocument(['tab-list', 'btn-save', 'status-text', 'status-mark']);

const { S } = await import('../../ui/shell/state.js');
const tabs = await import('../../ui/files/tabs.js');

S.config = appConfig();
for (const kind of S.config.kinds) S.kinds.set(kind.id, kind);
S.kinds.set(S.config.codeKind.id, S.config.codeKind);
S.prefs = { typingHelpers: true, autosave: false };

function project(id, name, kind, folder = null) {
  const p = { id, name, kind, folder, pageTab: null, hiddenFiles: [] };
  S.projects.set(id, p);
  return p;
}

function tab(p, name, { changed = false } = {}) {
  const text = `<p>${name}</p>`;
  const t = {
    path: p.folder ? `${p.folder}/${name}` : `__new/${p.id}/${name}`,
    name,
    projectId: p.id,
    kind: 'html',
    language: 'html',
    state: { doc: doc(changed ? `${text}!` : text) },
    savedDoc: doc(text),
  };
  S.tabs.push(t);
  return t;
}

function reset() {
  S.tabs.length = 0;
  S.projects.clear();
  S.activePath = null;
  S.renaming = null;
}

test('a tab shows its name, the project beside a shared name, Practice when alone', () => {
  reset();
  const site = project('p1', 'site', 'saved', '/w/site');
  const blog = project('p2', 'blog', 'saved', '/w/blog');
  const a = tab(site, 'index.html');
  const b = tab(blog, 'index.html');
  const c = tab(site, 'about.html');
  assert.equal(tabs.tabLabel(a, site), 'index.html (site)');
  assert.equal(tabs.tabLabel(b, blog), 'index.html (blog)');
  assert.equal(tabs.tabLabel(c, site), 'about.html');
  assert.equal(tabs.tabLabel(a, site, [a, c]), 'index.html', 'after the other closed');

  const practice = project('p3', 'Colours', 'practice');
  const lone = tab(practice, 'index.html');
  assert.equal(tabs.tabLabel(lone, practice, [lone]), 'Practice');
  const second = tab(practice, 'style.css');
  assert.equal(tabs.tabLabel(lone, practice, [lone, second]), 'index.html');

  S.renaming = { path: c.path, pending: 'more.html' };
  assert.equal(tabs.tabLabel(c, site), 'more.html', 'a name being typed');
  assert.equal(tabs.tabTooltip(a, site), '/w/site/index.html');
  assert.equal(tabs.tabTooltip(lone, practice), 'index.html, not saved yet');
});

test('the status row follows the project kind, then whether the tab changed', () => {
  reset();
  const cases = [
    ['new', false, 'fresh'],
    ['sample', true, 'sample'],
    ['practice', false, 'practice'],
    ['saved', false, 'saved'],
    ['saved', true, 'changed'],
    ['saved', 'never written', 'fresh'],
  ];
  for (const [kind, changed, row] of cases) {
    const p = project(`p-${kind}-${changed}`, 'x', kind, kind === 'saved' ? '/w/x' : null);
    const t = tab(p, 'a.html', { changed: changed === true });
    if (changed === 'never written') t.savedDoc = null;
    assert.equal(tabs.statusRow(t, p), tabs.STATUS_TEXT[row], `${kind} ${changed}`);
  }
  // A file saved before and changed since is not new work.
  assert.equal(tabs.STATUS_TEXT.changed.text, 'Changes not saved');
  assert.equal(tabs.STATUS_TEXT.changed.mark, 'amber');
  assert.equal(tabs.STATUS_TEXT.fresh.text, 'Not saved yet');
  assert.equal(tabs.STATUS_TEXT.sample.text, 'Sample copy. Press Save to keep it.');
  assert.equal(tabs.STATUS_TEXT.fresh.mark, 'amber');
});

test('the unsaved dot: always for new work, for a sample only after a change', () => {
  reset();
  const fresh = project('p1', 'x', 'new');
  const sample = project('p2', 'y', 'sample');
  assert.equal(tabs.dotOn(tab(fresh, 'a.html')), true);
  assert.equal(tabs.dotOn(tab(sample, 'b.html')), false);
  assert.equal(tabs.dotOn(tab(sample, 'c.html', { changed: true })), true);
});

test('the next tab wraps around, and needs an active tab and two tabs', () => {
  reset();
  const p = project('p1', 'x', 'new');
  const [a, b, c] = ['a.html', 'b.html', 'c.html'].map((name) => tab(p, name));
  assert.equal(tabs.nextTabPath(1), null, 'no active tab');
  S.activePath = c.path;
  assert.equal(tabs.nextTabPath(1), a.path);
  assert.equal(tabs.nextTabPath(-1), b.path);
  S.activePath = a.path;
  assert.equal(tabs.nextTabPath(-1), c.path);
  S.tabs.splice(1);
  assert.equal(tabs.nextTabPath(1), null, 'one tab');
});

test('the menu report keeps its key order and is sent only when it changes', () => {
  reset();
  const p = project('p1', 'x', 'saved', '/w/x');
  const t = tab(p, 'a.html');
  S.activePath = t.path;
  tabs.syncMenu();
  assert.deepEqual(Object.keys(tabs.menuState), [
    'hasTabs', 'hasFolder', 'dialogOpen', 'anyChanged', 'typingHelpers', 'autosave',
    'boxes', 'pointable', 'sideShown', 'renamable', 'undoRename',
  ]);
  const sent = () => bridge.sent('set_menu_state').length;
  const before = sent();
  tabs.syncMenu();
  assert.equal(sent(), before, 'nothing changed');
  t.state = { doc: doc('<p>typed</p>') };
  tabs.syncMenu();
  assert.equal(sent(), before + 1, 'the first change');
  assert.equal(tabs.menuState.anyChanged, true);
  t.state = { doc: doc('<p>typed more</p>') };
  tabs.syncMenu();
  assert.equal(sent(), before + 1, 'typing in a changed tab');
});

test('the first page of a project in strip order', () => {
  reset();
  const p = project('p1', 'x', 'new');
  const css = tab(p, 'style.css');
  css.kind = 'css';
  const page = tab(p, 'b.html');
  tab(p, 'a.html');
  assert.equal(tabs.firstPageOf(p), page);
  assert.equal(tabs.firstPageOf(project('p2', 'y', 'new')), null);
});
