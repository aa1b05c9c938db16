// Self-test suite: any text file comes back exactly as it was (encoding,
// byte-order mark, line endings, indentation), and big folders are read once.
// Expected bytes are written out by hand.
import { folderWith } from './self-test-flows.js';

// A text of ASCII characters as its bytes.
export function ascii(text) {
  return [...text].map((c) => {
    const code = c.charCodeAt(0);
    if (code > 127) throw new Error('not ASCII: ' + c);
    return code;
  });
}

export const hex = (bytes) => [...bytes].map((b) => b.toString(16).padStart(2, '0')).join(' ');

async function sameBytes(h, path, want, what) {
  const got = await h.invoke('test_read_bytes', { path });
  if (got == null) throw new Error(what + ': cannot read ' + path);
  if (hex(got) !== hex(want)) throw new Error(what + ': got ' + hex(got) + ', wanted ' + hex(want));
}

const dialogText = (h) => (h.dialogRoot?.textContent ?? '').replace(/\s+/g, ' ');

function press(h, key, keyCode, mods = {}) {
  const event = new KeyboardEvent('keydown', { key, cancelable: true, bubbles: true, ...mods });
  Object.defineProperty(event, 'keyCode', { value: keyCode });
  return h.E.runScopeHandlers(h.S.ed.view, event, 'editor');
}

export async function fileTests(h) {
  const { t, eq, assert } = h;

  await t('a CRLF file opened with Open keeps its CRLF endings when saved (C43)', async () => {
    const folder = await folderWith(h, [['notes.txt', ascii('one\r\ntwo\r\n')]]);
    await h.flows.openPaths([folder + '/notes.txt']);
    const tab = h.activeTab();
    eq(tab?.name, 'notes.txt', 'the open tab');
    h.typeAfter('one', ' more');
    assert(await h.runCommand('save'), 'Save did not succeed');
    await sameBytes(h, tab.path, ascii('one more\r\ntwo\r\n'), 'notes.txt');
  });


  await t('a CRLF page opened by a link keeps its CRLF endings when saved (C43)', async () => {
    const first = ascii('<!doctype html>\r\n<h1>One</h1>\r\n<a href="two.html">Two</a>\r\n');
    const folder = await folderWith(h, [
      ['one.html', first],
      ['two.html', ascii('<!doctype html>\r\n<h1>Two</h1>\r\n')],
    ]);
    await h.flows.__openList([folder + '/one.html']);
    await h.settle();
    await h.clickLink('a');
    await h.until(() => h.activeTab()?.name === 'two.html', () => 'two.html to open from the link, the active tab is ' + h.activeTab()?.name);
    h.typeAfter('<h1>Two', ' more');
    h.assert(await h.runCommand('save'), 'Save did not succeed');
    await sameBytes(h, folder + '/two.html', ascii('<!doctype html>\r\n<h1>Two more</h1>\r\n'), 'two.html');
    await sameBytes(h, folder + '/one.html', first, 'one.html');
  });

  await t('a CRLF file from a restored session keeps its CRLF endings when saved (C43)', async () => {
    const folder = await folderWith(h, [['a.html', ascii('<p>one</p>\r\n<p>two</p>\r\n')]]);
    const path = folder + '/a.html';
    assert(await h.flows.restoreSession({ tabs: [path], active: path }), 'nothing was restored');
    const tab = h.activeTab();
    eq(h.doc(), '<p>one</p>\n<p>two</p>\n', 'the editor holds plain line breaks');
    h.typeAfter('one', ' more');
    assert(await h.runCommand('save'), 'Save did not succeed');
    await sameBytes(h, tab.path, ascii('<p>one more</p>\r\n<p>two</p>\r\n'), 'a.html');
  });

  await t('Save a Copy keeps a CRLF file with a BOM and a UTF-16 LE file as they were (C43)', async () => {
    const utf16 = (text) => [0xff, 0xfe, ...[...text].flatMap((c) => [c.charCodeAt(0), 0])];
    const folder = await folderWith(h, [
      ['page.html', [0xef, 0xbb, 0xbf, ...ascii('<h1>One</h1>\r\n<p>x</p>\r\n')]],
      ['notes.txt', utf16('first\r\nsecond\r\n')],
    ]);
    await h.flows.__openList([folder + '/page.html', folder + '/notes.txt']);
    h.typeAfter('One', ' more');
    h.switchTo(h.S.tabs.find((tab) => tab.name === 'notes.txt').path);
    eq(h.doc(), 'first\nsecond\n', 'the UTF-16 text in the editor');
    h.typeAfter('first', ' line');
    const copying = h.runCommand('save-copy');
    await h.waitDialog('Save a copy of your project');
    h.setField('#save-name', 'Copy ' + h.freshFolder());
    await h.clickOn('Save the copy');
    await h.dialogGone();
    await copying;
    const copy = h.activeProject().folder;
    await sameBytes(h, copy + '/page.html', [0xef, 0xbb, 0xbf, ...ascii('<h1>One more</h1>\r\n<p>x</p>\r\n')], 'the copied page');
    await sameBytes(h, copy + '/notes.txt', utf16('first line\r\nsecond\r\n'), 'the copied notes');
    await sameBytes(h, folder + '/page.html', [0xef, 0xbb, 0xbf, ...ascii('<h1>One</h1>\r\n<p>x</p>\r\n')], 'the first page');
    await sameBytes(h, folder + '/notes.txt', utf16('first\r\nsecond\r\n'), 'the first notes');
  });

  // A folder of 20,000 files beside a.html, named so that the scratch clean-up may remove it.
  const bigFolder = async (ext) => {
    const folder = h.parent + '/trelvik-big-' + h.freshFolder();
    assert(await h.invoke('test_make_tree', { path: folder, count: 20000, ext }), 'the 20,000 files were not made');
    assert(await h.invoke('test_write_bytes', { path: folder + '/a.html', bytes: ascii('<!doctype html>\n<h1>Big</h1>\n') }), 'a.html was not made');
    return folder;
  };
  const openBig = async (folder) => {
    await h.invoke('test_fs_counts', { reset: true });
    let started = performance.now();
    await h.flows.openPaths([folder + '/a.html']);
    const openMs = performance.now() - started;
    eq(h.S.tabs.length, 1, 'tabs');
    const opened = await h.invoke('test_fs_counts', { reset: true });
    eq(opened.readDirs, 1, 'folder reads while opening');
    assert(opened.entriesRead <= 2000, 'entries read while opening: ' + opened.entriesRead);
    started = performance.now();
    await h.preview.onWindowFocused();
    const focusMs = performance.now() - started;
    const focus = await h.invoke('test_fs_counts', { reset: true });
    eq(focus.readDirs, 0, 'folder reads on a focus');
    assert(focus.stats <= 2000, 'look-ups on a focus: ' + focus.stats);
    return 'information only: open ' + Math.round(openMs) + ' ms, focus ' + Math.round(focusMs) + ' ms';
  };

  await t('a file in a folder of 20,000 files: one read of at most 2,000 entries, and a focus stats at most 2,000 (C48)', async () => {
    const folder = await bigFolder(null);
    try {
      return await openBig(folder);
    } finally {
      await h.invoke('test_delete_tree', { path: folder });
    }
  });

  await t('a page in a folder of 20,000 web files: the scan stops early and the folder is read once (C48)', async () => {
    const folder = await bigFolder('html');
    try {
      return await openBig(folder);
    } finally {
      await h.invoke('test_delete_tree', { path: folder });
    }
  });

  await t('a file in another encoding gives its own message and opens nothing', async () => {
    // "café" and a line feed in Latin-1.
    const folder = await folderWith(h, [['latin.txt', [0x63, 0x61, 0x66, 0xe9, 0x0a]]]);
    const opening = h.flows.__openList([folder + '/latin.txt']);
    await h.waitDialog('Trelvik cannot read this file.');
    assert(
      dialogText(h).includes('Trelvik can only open text saved as UTF-8 or UTF-16, so it does not open latin.txt.'),
      dialogText(h),
    );
    const code = h.dialogRoot.querySelector('code');
    eq(code?.textContent, 'latin.txt', 'the name in code style');
    h.click('OK');
    await opening;
    eq(h.S.tabs.length, 0, 'tabs');
  });

  await t('a page with style.css and notes.txt beside it opens as a two-file project', async () => {
    const folder = await folderWith(h, [
      ['index.html', ascii('<!doctype html>\n<link rel="stylesheet" href="style.css">\n<h1>Two</h1>\n')],
      ['style.css', ascii('h1 { color: red; }\n')],
      ['notes.txt', ascii('x\n')],
    ]);
    const opening = h.flows.openPaths([folder + '/index.html']);
    await h.waitDialog('Open all the files in this folder?');
    const rows = [...h.dialogRoot.querySelectorAll('.file-name')].map((el) => el.textContent);
    eq(rows.join(', '), 'index.html, style.css', 'the files listed');
    h.click('Open all 2 files');
    await opening;
    eq(h.S.tabs.map((tab) => tab.name).join(', '), 'index.html, style.css', 'the tabs');
  });

  await t('each file indents its own way: a tab, 4 spaces, and 2 spaces for a new page', async () => {
    const folder = await folderWith(h, [
      ['tabbed.css', ascii('a {\n\tcolor: red;\n}\n')],
      ['four.html', ascii('<ul>\n    <li>x</li>\n</ul>\n')],
    ]);
    await h.flows.__openList([folder + '/tabbed.css', folder + '/four.html']);
    await h.flows.__openContent({ id: 'test', name: 'New one', files: [{ name: 'new.html', code: '<p>x</p>\n', hidden: false }] }, 'new');
    const cases = [
      ['tabbed.css', 'a {\n\t\tcolor: red;\n}\n'],
      ['four.html', '<ul>\n        <li>x</li>\n</ul>\n'],
      ['new.html', '  <p>x</p>\n'],
    ];
    for (const [name, want] of cases) {
      const tab = h.S.tabs.find((x) => x.name === name);
      h.switchTo(tab.path);
      const line = name === 'new.html' ? 0 : 1;
      h.view.dispatch({ selection: { anchor: h.view.state.doc.line(line + 1).from } });
      assert(press(h, 'Tab', 9), name + ': Tab was not taken');
      eq(h.doc(), want, name + ' after Tab');
    }
  });

  await t('typing in a text file leaves the page alone', async () => {
    const folder = await folderWith(h, [
      ['a.html', ascii('<!doctype html>\n<h1>Stay</h1>\n')],
      ['notes.txt', ascii('words\n')],
    ]);
    await h.flows.__openList([folder + '/a.html', folder + '/notes.txt']);
    await h.settle();
    h.switchTo(h.S.tabs.find((tab) => tab.name === 'notes.txt').path);
    await h.settle();
    const posted = h.P.posted;
    const loads = h.P.loadId;
    h.typeAfter('words', ' more');
    await h.wait(300);
    eq(h.P.posted, posted, 'messages to the page');
    eq(h.P.loadId, loads, 'loads');
    eq((await h.probe('h1')).text, 'Stay', 'the page shown');
    eq(h.baseName(h.P.showing ?? ''), 'a.html', 'the page the pane shows');
  });
}
