// The lookups every page module makes on the shared state (the kind and
// language cases are in kinds.test.mjs, shared with the native side).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { appConfig, doc } from './page-fakes.mjs';
import * as state from '../../ui/shell/state.js';

const { S } = state;
S.config = appConfig();
for (const kind of S.config.kinds) S.kinds.set(kind.id, kind);
S.kinds.set(S.config.codeKind.id, S.config.codeKind);

test('baseName, dirName and extOf', () => {
  const cases = [
    // [path or name, baseName, extOf]
    ['notes', 'notes', ''],
    ['/home/a/b/c.html', 'c.html', 'html'],
    ['README', 'README', ''],
    ['.css', '.css', 'css'],
    ['PAGE.HTM', 'PAGE.HTM', 'htm'],
    ['notes.', 'notes.', ''],
    ['archive.tar.GZ', 'archive.tar.GZ', 'gz'],
  ];
  for (const [path, base, ext] of cases) {
    assert.equal(state.baseName(path), base, path);
    assert.equal(state.extOf(base), ext, path);
  }
  assert.equal(state.dirName('/home/a/b/c.html'), '/home/a/b');
  assert.equal(state.dirName('__new/p1/index.html'), '__new/p1');
});

test('Tidy rules and sentences', () => {
  const tab = (kind, language) => ({ kind, language });
  assert.equal(state.tidyAllowed(tab('html', 'html')), true);
  assert.equal(state.tidyAllowed(tab('code', 'javascript')), true);
  assert.equal(state.tidyAllowed(tab('code', 'python')), false);
  assert.equal(state.tidyAllowed(tab('missing', 'nope')), false); // falls back to the code kind and "text"
  assert.equal(
    state.tidyOffText(tab('code', 'python')),
    'Tidy is off for Python files, because spaces change what the code means.',
  );
  assert.equal(state.tidyOffText(tab('code', 'nope')), 'Tidy does not know how to tidy Text files yet.');
  assert.equal(state.kindOf(tab('missing')).id, 'code');
  assert.equal(state.isOther(tab('css')), false);
  assert.equal(state.isOther(tab('code')), true);
  assert.equal(state.isPage(tab('html')), true);
});

test('text formats of new and written files', () => {
  assert.deepEqual(state.plainStyle(S.kinds.get('html')).indent, { tabs: false, width: 2 });
  assert.deepEqual(state.plainStyle(S.kinds.get('code')).indent, { tabs: false, width: 4 });
  assert.deepEqual(state.plainStyle(undefined).indent, { tabs: false, width: 4 });
  assert.deepEqual(state.writeStyle(null), { bom: false, encoding: 'utf8', eol: 'lf' });
  assert.deepEqual(state.writeStyle({ bom: 'yes', encoding: 'utf16le', eol: 'crlf' }), {
    bom: false,
    encoding: 'utf16le',
    eol: 'crlf',
  });
});

test('tabs, projects, changes and folder stamps', () => {
  const saved = doc('<h1>Hi</h1>');
  S.projects.set('p1', { id: 'p1', folder: '/w/site', lone: true, pageTab: '/w/site/index.html' });
  S.projects.set('p2', { id: 'p2', folder: null, lone: false, pageTab: null });
  S.tabs.push(
    { path: '/w/site/index.html', projectId: 'p1', state: { doc: saved }, savedDoc: saved },
    { path: '/w/site/new.css', projectId: 'p1', state: { doc: doc('') }, savedDoc: null },
    { path: '__new/p2/index.html', projectId: 'p2', state: { doc: doc('x') }, savedDoc: doc('y') },
  );
  S.activePath = '/w/site/new.css';
  try {
    assert.equal(state.activeTab().path, '/w/site/new.css');
    assert.equal(state.activeProject().id, 'p1');
    assert.equal(state.tabByPath('/W/site/index.html'), null, 'letter case counts');
    assert.equal(state.pageTabOf(S.projects.get('p1')).path, '/w/site/index.html');
    assert.equal(state.pageTabOf(S.projects.get('p2')), null);
    assert.equal(state.pageTabOf(null), null);
    assert.equal(state.projectOf(null), null);
    assert.deepEqual(state.tabsOf(S.projects.get('p1')).map((t) => t.path), ['/w/site/index.html', '/w/site/new.css']);

    const [page, fresh, unsaved] = S.tabs;
    assert.equal(state.isChanged(page), false);
    assert.equal(state.isChanged(fresh), true, 'never written counts as changed, even when empty');
    assert.equal(state.isChanged(unsaved), true);
    assert.equal(state.isOnDisk(page), true);
    assert.equal(state.isOnDisk(fresh), false);
    assert.equal(state.isOnDisk(unsaved), false);

    assert.deepEqual(state.stampArgs(S.projects.get('p1')), { folder: '/w/site', files: ['/w/site/index.html'] });
    page.savedDoc = null;
    assert.deepEqual(state.stampArgs(S.projects.get('p1')), { folder: '/w/site' }, 'nothing written yet');
    assert.deepEqual(state.stampArgs({ id: 'p9', folder: '/w/other', lone: false }), { folder: '/w/other' });
  } finally {
    S.tabs.length = 0;
    S.projects.clear();
    S.activePath = null;
  }
  assert.equal(state.activeTab(), null);
});

test('project ids count up and are never reused; paths compare exactly', () => {
  assert.equal(state.newProjectId(), 'p1');
  assert.equal(state.newProjectId(), 'p2');
  assert.equal(state.sameFile('/a/Index.html', '/a/index.html'), false);
  assert.equal(state.sameFile('/a/index.html', '/a/index.html'), true);
});
